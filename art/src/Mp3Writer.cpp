/*
 * Encodes the whole buffer in memory first and touches the disk only once that has succeeded.
 */
#include "Mp3Writer.h"

#include <lame/lame.h>

#include <cstdio>
#include <memory>

namespace gvart {

bool Mp3Writer::write(const std::string& path, const std::vector<std::int16_t>& pcm, int sampleRate, int kbps) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    if (!lame) return false;
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kbps);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 0);
    // Checks the settings together and readies the encoder, so it must follow the setters and
    // precede encoding.
    if (lame_init_params(lame.get()) < 0) return false;

    // LAME's worst case is 1.25 bytes a sample plus 7200; the further 16384 leaves room for the
    // flush. 44100 samples give 55125 + 7200 + 16384 = 78709 bytes.
    std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 + 16384);
    const int n = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(),
                                     static_cast<int>(out.size()));
    if (n < 0) return false;
    const int tail = lame_encode_flush(lame.get(), out.data() + n, static_cast<int>(out.size()) - n);
    if (tail < 0) return false;

    const std::string partial = path + ".part";
    FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f) return false;
    const std::size_t total = static_cast<std::size_t>(n + tail);
    const bool ok = std::fwrite(out.data(), 1, total, f) == total;
    // fclose comes first so the file is closed even after a short write, and because buffered data
    // may fail only then. The rename comes last, so `path` never names a half-written file.
    if (std::fclose(f) != 0 || !ok || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace gvart
