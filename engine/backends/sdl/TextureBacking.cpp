#include "backends/sdl/TextureBacking.h"

#include <algorithm>
#include <vector>

namespace gv {
namespace {

// Never destroyed: textures held by statics may outlive any ordinary static.
std::vector<Texture::Backing*>& liveBackings() {
    static auto* live = new std::vector<Texture::Backing*>();
    return *live;
}

bool everyPixelOpaque(SDL_Surface* s) {
    if (SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) { opaque = false; break; }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

Texture::Backing::Backing(SDL_Surface* pixels) {
    if (pixels && pixels->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(pixels);
    } else {
        surface = pixels;
    }
    if (surface) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
        opaque = everyPixelOpaque(surface);
    }
    liveBackings().push_back(this);
}

Texture::Backing::~Backing() {
    auto& live = liveBackings();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    dropTexture();
    if (surface) SDL_FreeSurface(surface);
}

SDL_Texture* Texture::Backing::textureFor(SDL_Renderer* renderer, std::uint64_t id) {
    if (texture && rendererId == id) return texture;
    dropTexture();
    if (!surface) return nullptr;
    texture = SDL_CreateTextureFromSurface(renderer, surface);
    rendererId = texture ? id : 0;
    return texture;
}

void Texture::Backing::dropTexture() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    rendererId = 0;
}

void Texture::Backing::dropAllTextures() {
    for (Backing* b : liveBackings()) b->dropTexture();
}

void Texture::Backing::forgetRenderer(std::uint64_t id) {
    for (Backing* b : liveBackings())
        if (b->rendererId == id) b->dropTexture();
}

}  // namespace gv
