/*
 * Gives the core its SDL picture decoder and font rasterizer, each only where none is set yet, so
 * a backend installed earlier stays and a repeated call changes nothing.
 */
#include "backends/sdl/SdlMedia.h"

#include <memory>

#include "backends/sdl/SdlFontRasterizer.h"
#include "backends/sdl/SdlImageDecoder.h"
#include "gv/Backends.h"

namespace gv {

void SdlMedia::install() {
    if (!Backends::imageDecoder()) Backends::setImageDecoder(std::make_unique<SdlImageDecoder>());
    if (!Backends::fontRasterizer()) Backends::setFontRasterizer(std::make_unique<SdlFontRasterizer>());
}

}  // namespace gv
