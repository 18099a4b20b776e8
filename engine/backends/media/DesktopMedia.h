#pragma once
#include <memory>
#include <string>

#include "gv/FontRasterizer.h"
#include "gv/ImageDecoder.h"

namespace gv {

// The desktop's picture decoder (libpng) and font rasterizer (stb_truetype on the Liberation
// faces the system installs), for the window, the headless runner and the JNI library alike.
// Neither needs a display, a font service or SDL.
class DesktopMedia {
public:
    static constexpr const char* kFontDir = "/usr/share/fonts/truetype/liberation2/";
    // Tried, in order, when a Liberation face does not open.
    static constexpr const char* kStandInFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

    static std::unique_ptr<ImageDecoder> imageDecoder();
    static std::unique_ptr<FontRasterizer> fontRasterizer();
    // Both into the run's engine, where it has none yet.
    static void install();
};

}  // namespace gv
