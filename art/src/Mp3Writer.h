#pragma once
// Encodes a mono 44.1 kHz buffer to an MP3 file with libmp3lame (constant bit rate, no tag).
#include <cstdint>
#include <string>
#include <vector>

namespace gvart {

class Mp3Writer {
public:
    // Returns false (and leaves no file) when encoding or writing fails.
    static bool write(const std::string& path, const std::vector<std::int16_t>& pcm, int sampleRate,
                      int kbps = 96);
};

}  // namespace gvart
