/*
 * Holds one image decoder and one font rasterizer for the whole process: a setter takes ownership
 * and destroys the one before, so pointers lent earlier by the getters then dangle.
 */
#include "gv/Backends.h"

namespace gv {
namespace {

struct Installed {
    std::unique_ptr<ImageDecoder> decoder;
    std::unique_ptr<FontRasterizer> rasterizer;
};

Installed& installed() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Installed backends;
    return backends;
}

}  // namespace

void Backends::setImageDecoder(std::unique_ptr<ImageDecoder> decoder) { installed().decoder = std::move(decoder); }

void Backends::setFontRasterizer(std::unique_ptr<FontRasterizer> rasterizer) {
    installed().rasterizer = std::move(rasterizer);
}

ImageDecoder* Backends::imageDecoder() { return installed().decoder.get(); }

FontRasterizer* Backends::fontRasterizer() { return installed().rasterizer.get(); }

}  // namespace gv
