#pragma once

namespace gv {

// The desktop's picture decoder (SDL_image) and font rasterizer (SDL_ttf on fontconfig's
// faces), installed into the core for the window and the headless runner alike.
class SdlMedia {
public:
    static void install();
};

}  // namespace gv
