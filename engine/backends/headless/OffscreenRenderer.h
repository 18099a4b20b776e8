#pragma once
#include <string>

#include "backends/sdl/SdlRenderer.h"
#include "gv/Image.h"

namespace gv {

// The headless drawing target: SDL's software renderer on an ARGB surface in memory. Needs no
// display and no video subsystem, so screenshots work anywhere, CI included.
class OffscreenRenderer : public SdlRenderer {
public:
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 480;
    struct Pixel {
        unsigned char r, g, b, a;
        bool operator==(const Pixel&) const = default;
    };

    OffscreenRenderer(int width = kDefaultWidth, int height = kDefaultHeight);
    ~OffscreenRenderer() override;

    const char* name() const override { return "software"; }
    bool ok() const { return surface_ != nullptr && sdlRenderer() != nullptr; }
    // Pixel of the target, (0, 0) = top-left pixel. Outside the target: all zero.
    Pixel pixelAt(int x, int y) const;
    // The pixel under a design point (origin bottom-left, y up).
    Pixel pixelAtDesign(float x, float y) const;
    // The target's pixels (RGBA, top row first).
    Image capture() const;
    // Writes the target as a PNG; false (and one log line) when it cannot.
    bool savePng(const std::string& path) const;
    SDL_Surface* surface() const { return surface_; }

private:
    OffscreenRenderer(SDL_Surface* surface);
    SDL_Surface* surface_;
};

}  // namespace gv
