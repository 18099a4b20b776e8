/*
 * Owns an ARGB surface in memory, lets SDL's software renderer draw into it and hands the pixels
 * out. The public constructor makes the surface first and passes it to the private one, which
 * gives it to the SdlRenderer base. A refused or failed surface stays null, and the readers answer
 * that with zero pixels, an empty Image or false. capture() and savePng() both build on pixelAt(),
 * which holds the one conversion from the surface's format.
 */
#include "backends/headless/OffscreenRenderer.h"

#include <cmath>

#include "backends/media/PngFile.h"
#include "gv/Director.h"
#include "gv/Log.h"

namespace gv {

OffscreenRenderer::OffscreenRenderer(int width, int height) : OffscreenRenderer(makeTarget(width, height)) {}

// The base is initialised before surface_, so it has to take the parameter and not the member.
OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface)
    : SdlRenderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr), surface_(surface) {
    // A null surface was already logged by makeTarget(); only a renderer that failed on a good
    // surface is reported here.
    if (surface && !ok()) log("OffscreenRenderer: cannot create the software renderer: %s", SDL_GetError());
}

SDL_Surface* OffscreenRenderer::makeTarget(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        log("OffscreenRenderer: %d x %d is no size to draw (each side from 1 to %d pixels): nothing is drawn", width,
            height, kMaxSide);
        return nullptr;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) log("OffscreenRenderer: cannot make a target of %d x %d: %s", width, height, SDL_GetError());
    return target;
}

OffscreenRenderer::~OffscreenRenderer() {
    // The renderer draws into the surface, so it goes first (the base destructor runs later,
    // hence the explicit teardown order here).
    if (surface_) {
        SDL_Surface* s = surface_;
        surface_ = nullptr;
        releaseRenderer();
        SDL_FreeSurface(s);
    }
}

OffscreenRenderer::Pixel OffscreenRenderer::pixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // pitch counts bytes and may exceed width * 4, so the row is found by bytes before it is read
    // as 32-bit pixels. A value of 0xFF102030 gives r 0x10, g 0x20, b 0x30, a 0xFF.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    return {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 24)};
}

OffscreenRenderer::Pixel OffscreenRenderer::pixelAtDesign(float x, float y) const {
    if (!surface_) return {0, 0, 0, 0};
    const Size design = Director::instance().getWinSize();
    const float px = x * static_cast<float>(surface_->w) / design.width;
    // Flips y while scaling. With a design of 800 x 480 on a 1600 x 960 surface, (10, 470) gives
    // px 20 and py 960 - 940 = 20. A y of 0 gives py 960, one past the last row, and so the zero
    // pixel.
    const float py = static_cast<float>(surface_->h) - y * static_cast<float>(surface_->h) / design.height;
    // floor and not a plain cast: -0.5 must become -1, outside the target, where a cast would turn
    // it into column or row 0.
    return pixelAt(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
}

Image OffscreenRenderer::capture() const {
    if (!surface_) return {};
    Image out(surface_->w, surface_->h);
    for (int y = 0; y < surface_->h; ++y) {
        std::uint8_t* to = out.row(y);
        for (int x = 0; x < surface_->w; ++x, to += 4) {
            const Pixel p = pixelAt(x, y);
            to[0] = p.r, to[1] = p.g, to[2] = p.b, to[3] = p.a;
        }
    }
    return out;
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    if (!surface_) {
        log("Screenshot %s not written: no offscreen surface", path.c_str());
        return false;
    }
    std::string error;
    if (!PngFile::write(capture(), path, error)) {
        log("Screenshot %s not written: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace gv
