#pragma once
// Encodes a mono 44.1 kHz buffer to an MP3 file with libmp3lame (constant bit rate, no tag).
#include <cstdint>
#include <string>
#include <vector>

namespace gvart {

class Mp3Writer {
public:
    // The game's sounds are synthesised, mono and mostly below 15 kHz: at 64 kbit/s they keep
    // their bands within about 4 dB of the synthesis (96 kbit/s: 3 dB, 48: 9 dB, the sizzle
    // and the fries dulled) at two thirds of the bytes a page downloads.
    static constexpr int kBitRate = 64;

    // Returns false (and leaves no file) when encoding or writing fails.
    static bool write(const std::string& path, const std::vector<std::int16_t>& pcm, int sampleRate,
                      int kbps = kBitRate);
};

}  // namespace gvart
