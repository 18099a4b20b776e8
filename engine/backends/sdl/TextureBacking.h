#pragma once
#include <cstdint>
#include <string>

#include <SDL.h>

#include "gv/Renderer.h"

namespace gv {

// What stands behind a Texture: the pixels in memory (kept, so the picture can be uploaded
// again) and the SDL texture of the renderer that last drew it. A picture file is decoded when
// it is first drawn, not when it is loaded: a headless shift loads ~175 pictures and draws
// none of them unless a screenshot is asked for.
struct Texture::Backing {
    explicit Backing(SDL_Surface* pixels);  // takes ownership; converted to ARGB8888
    // A PNG whose header was read: decoded on first use; `name` is what the log calls it.
    Backing(std::string pictureFile, std::string name);
    ~Backing();
    Backing(const Backing&) = delete;
    Backing& operator=(const Backing&) = delete;

    // The decoded pixels; nullptr when the file turned out unreadable (said once in the log).
    SDL_Surface* pixels();
    // No pixel below full alpha: drawn without blending when possible.
    bool opaque();

    // The texture for this renderer, uploaded on first use and again when the renderer changed.
    SDL_Texture* textureFor(SDL_Renderer* renderer, std::uint64_t rendererId);
    void dropTexture();

    // Every live backing drops its uploaded texture (surface lost: re-upload lazily).
    static void dropAllTextures();
    // A renderer is about to be destroyed: its textures go with it.
    static void forgetRenderer(std::uint64_t rendererId);

private:
    void adopt(SDL_Surface* decoded);

    std::string pictureFile_;  // still to decode; empty once decoded or when made from pixels
    std::string name_;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint64_t rendererId_ = 0;
    bool opaque_ = false;
};

}  // namespace gv
