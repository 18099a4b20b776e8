#include <cstdint>
#include <cstdio>
#include <cstring>

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include "backends/sdl/FontResolver.h"
#include "backends/sdl/TextureBacking.h"
#include "gv/Files.h"
#include "gv/Log.h"
#include "gv/Renderer.h"

namespace gv {

namespace {

// Width and height from a PNG's header, without decoding it; false when the file is no PNG.
bool pngSize(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return width > 0 && height > 0;
}

// Whether the file's chunks run whole from the header to the end marker. Only their lengths
// are read, not their contents: a copy cut short is found when the picture is loaded, while
// damage inside a chunk waits for the decoding at the first draw.
bool pngChunksComplete(const std::string& path) {
    constexpr long kSignatureBytes = 8, kChunkFrame = 12;  // length, type, ..., CRC
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool complete = false;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    for (long at = kSignatureBytes; size > 0 && at + kChunkFrame <= size && std::fseek(f, at, SEEK_SET) == 0;) {
        unsigned char head[8];
        if (std::fread(head, 1, sizeof head, f) != sizeof head) break;
        const std::uint32_t length = (std::uint32_t{head[0]} << 24) | (std::uint32_t{head[1]} << 16) |
                                     (std::uint32_t{head[2]} << 8) | std::uint32_t{head[3]};
        const long next = at + kChunkFrame + static_cast<long>(length);
        if (next > size) break;
        if (std::memcmp(head + 4, "IEND", 4) == 0) {
            complete = true;
            break;
        }
        at = next;
    }
    std::fclose(f);
    return complete;
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& fileName) {
    if (Texture* known = textureForKey(fileName)) return known;
    const std::string path = Files::instance().fullPathForResource(fileName);
    if (path.empty()) {
        logOnce("Picture not found: %s", fileName.c_str());
        return nullptr;
    }
    int w = 0, h = 0;
    std::unique_ptr<Texture::Backing> backing;
    if (pngSize(path, w, h) && pngChunksComplete(path)) {
        backing = std::make_unique<Texture::Backing>(path, fileName);
    } else {
        // Not a PNG (or a damaged one): SDL_image decides now whether it is a picture at all.
        SDL_Surface* pixels = IMG_Load(path.c_str());
        if (!pixels) {
            log("Picture not readable: %s (%s)", fileName.c_str(), IMG_GetError());
            return nullptr;
        }
        w = pixels->w;
        h = pixels->h;
        backing = std::make_unique<Texture::Backing>(pixels);
        if (!backing->pixels()) {
            log("Picture not readable: %s (%s)", fileName.c_str(), SDL_GetError());
            return nullptr;
        }
    }
    Texture* texture = Texture::createFromBacking(std::move(backing), w, h, fileName);
    texture->retain();
    textures_[fileName] = texture;
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second;
}

Texture* TextureCache::textTexture(const std::string& text, const std::string& fontName, float size) {
    if (text.empty()) return nullptr;
    TTF_Font* font = FontResolver::font(fontName, static_cast<int>(size + 0.5f));
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // Rendered white; the label's colour is applied when drawn.
    SDL_Surface* pixels = text.find('\n') == std::string::npos
                              ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                              : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    if (!pixels) {
        log("Text not rendered: %s", TTF_GetError());
        return nullptr;
    }
    const int w = pixels->w, h = pixels->h;
    auto backing = std::make_unique<Texture::Backing>(pixels);
    if (!backing->pixels()) return nullptr;
    return Texture::createFromBacking(std::move(backing), w, h, {});
}

void TextureCache::removeAllTextures() {
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& [name, texture] : old) texture->release();
}

void TextureCache::reloadAllTextures() { Texture::Backing::dropAllTextures(); }

}  // namespace gv
