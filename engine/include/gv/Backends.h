#pragma once
#include <memory>

#include "gv/FontRasterizer.h"
#include "gv/ImageDecoder.h"

namespace gv {

// The platform's picture decoder and font rasterizer, installed by the host into its run's
// EngineContext before the game starts (audio has its own, see Audio::setBackend). Without a
// decoder no picture is drawn; without a rasterizer labels are empty and measure nothing.
class Backends {
public:
    static void setImageDecoder(std::unique_ptr<ImageDecoder> decoder);
    static void setFontRasterizer(std::unique_ptr<FontRasterizer> rasterizer);
    static ImageDecoder* imageDecoder();       // nullptr when none is installed
    static FontRasterizer* fontRasterizer();  // nullptr when none is installed
};

}  // namespace gv
