#pragma once
#include <cstdint>

#include <SDL.h>

#include "gv/Renderer.h"

namespace gv {

// What stands behind a Texture: the pixels in memory (always, so sizes are known and the
// picture can be uploaded again) and the SDL texture of the renderer that last drew it.
struct Texture::Backing {
    explicit Backing(SDL_Surface* pixels);  // takes ownership; converted to ARGB8888
    ~Backing();
    Backing(const Backing&) = delete;
    Backing& operator=(const Backing&) = delete;

    // The texture for this renderer, uploaded on first use and again when the renderer changed.
    SDL_Texture* textureFor(SDL_Renderer* renderer, std::uint64_t rendererId);
    void dropTexture();

    // Every live backing drops its uploaded texture (surface lost: re-upload lazily).
    static void dropAllTextures();
    // A renderer is about to be destroyed: its textures go with it.
    static void forgetRenderer(std::uint64_t rendererId);

    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    std::uint64_t rendererId = 0;
    bool opaque = false;  // no pixel below full alpha: drawn without blending when possible
};

}  // namespace gv
