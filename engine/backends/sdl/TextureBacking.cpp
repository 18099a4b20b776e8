/*
 * Keeps a picture's pixels in memory and makes an SDL texture from them when a renderer asks. A
 * backing made from a file decodes it on the first call that needs pixels; adopt() then brings
 * them to one format and notes whether they are opaque. A shared list of live backings lets
 * textures be dropped across pictures while the pixels stay for the next upload.
 */
#include "backends/sdl/TextureBacking.h"

#include <algorithm>
#include <vector>

#include <SDL_image.h>

#include "gv/Log.h"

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
        // Rows are stepped by pitch, in bytes, since SDL may pad them beyond the width.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) { opaque = false; break; }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

Texture::Backing::Backing(SDL_Surface* pixels) {
    adopt(pixels);
    liveBackings().push_back(this);
}

Texture::Backing::Backing(std::string pictureFile, std::string name)
    : pictureFile_(std::move(pictureFile)), name_(std::move(name)) {
    liveBackings().push_back(this);
}

Texture::Backing::~Backing() {
    auto& live = liveBackings();
    // Leaving the list first keeps dropAllTextures() and forgetRenderer() from reaching a
    // destroyed backing.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    dropTexture();
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::Backing::adopt(SDL_Surface* decoded) {
    if (decoded && decoded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The conversion makes a new surface, so the decoded one is freed here whether or not it
        // succeeded.
        surface_ = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
    } else {
        surface_ = decoded;
    }
    if (surface_) {
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
        opaque_ = everyPixelOpaque(surface_);
    }
}

SDL_Surface* Texture::Backing::pixels() {
    if (!pictureFile_.empty()) {
        const std::string file = std::move(pictureFile_);
        // Emptied before decoding, so a file that fails is tried and logged once.
        pictureFile_.clear();
        SDL_Surface* decoded = IMG_Load(file.c_str());
        // The header was sound when the picture was loaded; a body that is not goes undrawn.
        if (!decoded) log("Picture not readable: %s (%s)", name_.c_str(), IMG_GetError());
        adopt(decoded);
    }
    return surface_;
}

bool Texture::Backing::opaque() {
    // opaque_ is set while decoding, so the pixels must be fetched before it is read.
    pixels();
    return opaque_;
}

SDL_Texture* Texture::Backing::textureFor(SDL_Renderer* renderer, std::uint64_t id) {
    // The id decides, not the pointer; another renderer's id drops the old texture and uploads
    // again.
    if (texture_ && rendererId_ == id) return texture_;
    dropTexture();
    if (!pixels()) return nullptr;
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    rendererId_ = texture_ ? id : 0;
    return texture_;
}

void Texture::Backing::dropTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    rendererId_ = 0;
}

void Texture::Backing::dropAllTextures() {
    for (Backing* b : liveBackings()) b->dropTexture();
}

void Texture::Backing::forgetRenderer(std::uint64_t id) {
    for (Backing* b : liveBackings())
        if (b->rendererId_ == id) b->dropTexture();
}

}  // namespace gv
