#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "gv/Backends.h"
#include "gv/Director.h"
#include "gv/Files.h"
#include "gv/Log.h"
#include "gv/PictureList.h"
#include "gv/PictureStandIn.h"
#include "gv/Renderer.h"
#include "gv/SpriteFrame.h"

namespace gv {

namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Width and height from a PNG's header, and whether its chunks run whole from the header to
// the end marker. Only the chunks' lengths are looked at, not their contents: a copy cut short is
// found when the picture is loaded, while damage inside a chunk waits for the decoding at the
// first draw. False when the file is no PNG or is cut short. The game's pictures are small, so
// one read usually holds every chunk header; a larger file is read on a window at a time.
bool soundPng(const std::string& path, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr std::uint64_t kSignatureBytes = 8, kChunkFrame = 12;  // length, type, ..., CRC
    constexpr std::uint32_t kMaxSide = 1u << 15;
    constexpr std::size_t kWindowBytes = 64 * 1024;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    // No larger than the file, and not cleared first: every byte looked at was read.
    const std::size_t windowBytes =
        std::min<std::size_t>(kWindowBytes, st.st_size > 24 ? static_cast<std::size_t>(st.st_size) : 24);
    std::unique_ptr<unsigned char[]> window(new unsigned char[windowBytes]);
    std::uint64_t windowAt = 0, windowLength = 0;
    // `count` bytes at `at`: from the window when it holds them, else after one read there.
    auto bytesAt = [&](std::uint64_t at, std::size_t count) -> const unsigned char* {
        if (at < windowAt || at + count > windowAt + windowLength) {
            const ssize_t got = ::pread(fd, window.get(), windowBytes, static_cast<off_t>(at));
            windowAt = at;
            windowLength = got > 0 ? static_cast<std::uint64_t>(got) : 0;
            if (at + count > windowAt + windowLength) return nullptr;
        }
        return window.get() + (at - windowAt);
    };
    bool complete = false;
    const unsigned char* head = bytesAt(0, 24);
    if (head && std::memcmp(head, kSignature, 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
        const std::uint32_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        const std::uint64_t size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
        const bool sides = w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
        for (std::uint64_t at = kSignatureBytes; sides && at + kChunkFrame <= size;) {
            const unsigned char* chunk = bytesAt(at, 8);
            if (!chunk) break;
            const std::uint64_t next = at + kChunkFrame + bigEndian32(chunk);
            if (next > size) break;
            if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
                complete = true;
                break;
            }
            at = next;
        }
    }
    ::close(fd);
    return complete;
}

std::uint32_t littleEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Width and height from a WebP file's header (the page's pictures are WebP), and whether the
// file holds all the bytes its header says it has. False when it is no WebP or is cut short.
bool soundWebp(const std::string& path, int& width, int& height) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    unsigned char h[30] = {};
    const bool read = ::fstat(fd, &st) == 0 && ::pread(fd, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
    ::close(fd);
    if (!read || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WEBP", 4) != 0) return false;
    const std::uint64_t riffEnd = 8 + std::uint64_t{littleEndian(h + 4, 4)};
    if (static_cast<std::uint64_t>(st.st_size) < riffEnd) return false;
    std::uint32_t w = 0, hgt = 0;
    if (std::memcmp(h + 12, "VP8L", 4) == 0 && h[20] == 0x2f) {  // lossless: 14 bits each, less one
        const std::uint32_t bits = littleEndian(h + 21, 4);
        w = (bits & 0x3fff) + 1;
        hgt = ((bits >> 14) & 0x3fff) + 1;
    } else if (std::memcmp(h + 12, "VP8X", 4) == 0) {  // extended: the canvas, 24 bits each, less one
        w = littleEndian(h + 24, 3) + 1;
        hgt = littleEndian(h + 27, 3) + 1;
    } else if (std::memcmp(h + 12, "VP8 ", 4) == 0 && h[23] == 0x9d && h[24] == 0x01 && h[25] == 0x2a) {  // lossy
        w = littleEndian(h + 26, 2) & 0x3fff;
        hgt = littleEndian(h + 28, 2) & 0x3fff;
    } else {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(hgt);
    return w > 0 && hgt > 0;
}

// A picture file the renderers can decode later, with its size from its header.
bool soundPicture(const std::string& path, int& width, int& height) {
    return soundPng(path, width, height) || soundWebp(path, width, height);
}

Texture* keep(std::unordered_map<std::string, Texture*>& textures, const std::string& fileName, Texture* texture) {
    if (!texture) return nullptr;
    texture->retain();
    textures[fileName] = texture;
    return texture;
}

}  // namespace

Texture* TextureCache::addImage(const std::string& fileName) {
    if (Texture* known = textureForKey(fileName)) return known;
    std::uint64_t bytes = 0;
    const std::string path = Files::instance().fullPathForResource(fileName, bytes);
    int w = 0, h = 0;
    if (path.empty()) {
        // No scale-1 file, as where only the art of the scales drawn at was fetched (the
        // page's): the file of another scale, whose size over its scale is the design size.
        int scale = 1;
        const Files& files = Files::instance();
        const std::string scaled = files.someScalesOnly()
                                       ? files.fullPathForPicture(fileName, Director::instance().getArtScale(), scale)
                                       : std::string();
        if (scaled.empty() && files.someScalesOnly() && PictureStandIn::listedSize(fileName, w, h)) {
            // Listed, so one of its files is on its way (a package of pictures still coming).
            return keep(textures_, fileName, Texture::createComing(fileName, w, h));
        }
        if (scaled.empty()) {
            logOnce("Picture not found: %s", fileName.c_str());
        } else if (soundPicture(scaled, w, h) && w % scale == 0 && h % scale == 0) {
            return keep(textures_, fileName, Texture::createDeferred(scaled, fileName, w / scale, h / scale, scale));
        } else {
            logOnce("Picture not readable: %s at scale %d (not a whole picture of that scale)", fileName.c_str(), scale);
        }
        return keep(textures_, fileName, PictureStandIn::create(fileName));
    }
    Texture* texture = nullptr;
    // A file of the art as the resource folder lists it needs no look inside until it is drawn.
    if (PictureList::ofResourceFolder().vouchesFor(path, fileName, bytes, w, h) || soundPicture(path, w, h)) {
        texture = Texture::createDeferred(path, fileName, w, h);
    } else {
        // Not a PNG (or a damaged one): the decoder decides now whether it is a picture at all.
        Image pixels;
        std::string error = "no picture decoder";
        ImageDecoder* decoder = Backends::imageDecoder();
        if (!decoder || decoder->decode(path, pixels, error) != ImageDecoder::Result::Ready || pixels.empty()) {
            log("Picture not readable: %s (%s)", fileName.c_str(), error.c_str());
            return keep(textures_, fileName, PictureStandIn::create(fileName));
        }
        texture = Texture::createWithImage(std::move(pixels), fileName);
    }
    return keep(textures_, fileName, texture);
}

SpriteFrame* TextureCache::wholeFrame(const std::string& fileName) {
    if (auto known = wholeFrames_.find(fileName); known != wholeFrames_.end()) return known->second;
    Texture* texture = addImage(fileName);
    if (!texture) return nullptr;
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, texture->size().width, texture->size().height), fileName);
    frame->retain();
    wholeFrames_[fileName] = frame;
    return frame;
}

Texture* TextureCache::textureForKey(const std::string& fileName) const {
    auto it = textures_.find(fileName);
    return it == textures_.end() ? nullptr : it->second;
}

Texture* TextureCache::textTexture(const std::string& text, const std::string& fontName, float size, float scale) {
    if (text.empty()) return nullptr;
    FontRasterizer* fonts = Backends::fontRasterizer();
    Image pixels;
    const int designPixels = static_cast<int>(size + 0.5f);
    const int rasterPixels = scale == 1 ? designPixels : std::max(1, static_cast<int>(std::lround(designPixels * scale)));
    // Rendered white; the label's colour is applied when drawn.
    if (!fonts || !fonts->render(fontName, rasterPixels, text, pixels) || pixels.empty()) return nullptr;
    return Texture::createWithImage(std::move(pixels), {}, scale);
}

void TextureCache::removeAllTextures() {
    auto frames = std::move(wholeFrames_);
    wholeFrames_.clear();
    for (auto& [name, frame] : frames) frame->release();
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& [name, texture] : old) texture->release();
}

void TextureCache::reloadAllTextures() { Texture::dropAllUploads(); }

void TextureCache::artArrived() { Texture::lookAgainForArt(); }

void TextureCache::frameBegins(std::uint64_t sceneSerial) {
    ++frames_;
    if (sceneSerial != scene_) {
        scene_ = sceneSerial;
        sceneFrame_ = frames_;
        letGoDue_ = true;
    } else if (letGoDue_) {
        // The new scene's first frame drew every picture it shows.
        letGoDue_ = false;
        Texture::letGoOfUndrawnSince(sceneFrame_);
    }
}

}  // namespace gv
