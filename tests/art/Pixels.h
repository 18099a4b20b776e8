#pragma once
// A rendered picture's pixels, for checks of what it shows where.
#include <SDL_image.h>

#include <string>

namespace gvtest {

class Pixels {
public:
    explicit Pixels(const std::string& picture, const std::string& folder = GV_RES_DIR) {
        SDL_Surface* raw = IMG_Load((folder + "/" + picture).c_str());
        if (!raw) return;
        surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    ~Pixels() { SDL_FreeSurface(surface_); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // Row 0 is the top of the picture, as stored; outside the picture everything is clear.
    SDL_Color at(int x, int y) const {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixel under a screen point of a full-screen picture (origin bottom-left, y up).
    SDL_Color atScreen(float x, float y) const { return at(static_cast<int>(x), height() - 1 - static_cast<int>(y)); }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace gvtest
