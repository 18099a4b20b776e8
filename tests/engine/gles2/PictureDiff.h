#pragma once
// How far two pictures of the same size are apart: PSNR over the colour channels, and the
// pixels where some channel is off by more than a share of its range.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "gv/Image.h"

namespace gles2test {

struct PictureDiff {
    double psnr = 0;          // dB; infinity when equal
    double offShare = 0;      // share of pixels off by more than `offBy`
    long offPixels = 0;

    static PictureDiff between(const gv::Image& a, const gv::Image& b, double offBy = 0.2) {
        PictureDiff d;
        if (a.width != b.width || a.height != b.height || a.empty()) {
            d.offShare = 1;
            return d;
        }
        const int limit = static_cast<int>(offBy * 255);
        double squares = 0;
        const std::size_t n = static_cast<std::size_t>(a.width) * a.height;
        for (std::size_t i = 0; i < n; ++i) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c]));
                squares += double(diff) * diff;
                worst = std::max(worst, diff);
            }
            if (worst > limit) ++d.offPixels;
        }
        const double mse = squares / (3.0 * static_cast<double>(n));
        d.psnr = mse == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 / mse);
        d.offShare = static_cast<double>(d.offPixels) / static_cast<double>(n);
        return d;
    }
};

}  // namespace gles2test
