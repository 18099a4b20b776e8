/*
 * Reads a picture file into an Image of tightly packed rows in R, G, B, A byte order, by way of
 * two temporary SDL surfaces; on failure it returns false with SDL's message and leaves the Image
 * untouched.
 */
#include "backends/sdl/SdlImageDecoder.h"

#include <cstring>

#include <SDL_image.h>

namespace gv {

bool SdlImageDecoder::decode(const std::string& path, Image& out, std::string& error) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out = Image(rgba->w, rgba->h);
    // Row by row, because SDL may pad its rows: pitch can be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.row(y), static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace gv
