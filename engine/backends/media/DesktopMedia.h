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

    // Blocks of at least this many bytes (a picture's pixels) are mapped on their own and go
    // back to the system when freed.
    static constexpr int kOwnMappingBytes = 128 * 1024;

    // Also keeps malloc from holding on to freed pictures (kOwnMappingBytes).
    static std::unique_ptr<ImageDecoder> imageDecoder();
    static std::unique_ptr<FontRasterizer> fontRasterizer();
    // Both into the run's engine, where it has none yet.
    static void install();
};

}  // namespace gv
