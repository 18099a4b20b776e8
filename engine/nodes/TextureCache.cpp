#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gv/Backends.h"
#include "gv/Files.h"
#include "gv/Log.h"
#include "gv/PictureStandIn.h"
#include "gv/Renderer.h"

namespace gv {

namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Width and height from a PNG's header, and whether its chunks run whole from the header to
// the end marker. Only the chunks' lengths are read, not their contents: a copy cut short is
// found when the picture is loaded, while damage inside a chunk waits for the decoding at the
// first draw. False when the file is no PNG or is cut short.
bool soundPng(const std::string& path, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr long kSignatureBytes = 8, kChunkFrame = 12;  // length, type, ..., CRC
    constexpr std::uint32_t kMaxSide = 1u << 15;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[24];
    bool complete = false;
    if (std::fread(head, 1, sizeof head, f) == sizeof head && std::memcmp(head, kSignature, 8) == 0 &&
        std::memcmp(head + 12, "IHDR", 4) == 0) {
        const std::uint32_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        long size = -1;
        if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        for (long at = kSignatureBytes; size > 0 && at + kChunkFrame <= size && std::fseek(f, at, SEEK_SET) == 0;) {
            unsigned char chunk[8];
            if (std::fread(chunk, 1, sizeof chunk, f) != sizeof chunk) break;
            const long next = at + kChunkFrame + static_cast<long>(bigEndian32(chunk));
            if (next > size) break;
            if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
                complete = true;
                break;
            }
            at = next;
        }
    }
    std::fclose(f);
    return complete;
}

Texture* keep(std::unordered_map<std::string, Texture*>& textures, const std::string& fileName, Texture* texture) {
    if (!texture) return nullptr;
    texture->retain();
    textures[fileName] = texture;
    return texture;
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
        return keep(textures_, fileName, PictureStandIn::create(fileName));
    }
    int w = 0, h = 0;
    Texture* texture = nullptr;
    if (soundPng(path, w, h)) {
        texture = Texture::createDeferred(path, fileName, w, h);
    } else {
        // Not a PNG (or a damaged one): the decoder decides now whether it is a picture at all.
        Image pixels;
        std::string error = "no picture decoder";
        ImageDecoder* decoder = Backends::imageDecoder();
        if (!decoder || !decoder->decode(path, pixels, error) || pixels.empty()) {
            log("Picture not readable: %s (%s)", fileName.c_str(), error.c_str());
            return keep(textures_, fileName, PictureStandIn::create(fileName));
        }
        texture = Texture::createWithImage(std::move(pixels), fileName);
    }
    return keep(textures_, fileName, texture);
}

Texture* TextureCache::textureForKey(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second;
}

Texture* TextureCache::textTexture(const std::string& text, const std::string& fontName, float size) {
    if (text.empty()) return nullptr;
    FontRasterizer* fonts = Backends::fontRasterizer();
    Image pixels;
    // Rendered white; the label's colour is applied when drawn.
    if (!fonts || !fonts->render(fontName, static_cast<int>(size + 0.5f), text, pixels) || pixels.empty())
        return nullptr;
    return Texture::createWithImage(std::move(pixels));
}

void TextureCache::removeAllTextures() {
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& [name, texture] : old) texture->release();
}

void TextureCache::reloadAllTextures() { Texture::dropAllUploads(); }

}  // namespace gv
