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
    // The largest side it draws. SDL's software renderer works out its pixels' places in 32-bit
    // ints and copies scaled pictures through temporary surfaces as large as the target:
    // targets of 2 GiB (23000 x 23000) have crashed it, 1 GiB (16384 x 16384) draws.
    static constexpr int kMaxSide = 16384;
    struct Pixel {
        unsigned char r, g, b, a;
        bool operator==(const Pixel&) const = default;
    };

    // A size with a side below 1 or above kMaxSide is refused, with one log line: nothing is
    // made and ok() is false.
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
    static SDL_Surface* makeTarget(int width, int height);
    SDL_Surface* surface_;
};

}  // namespace gv
