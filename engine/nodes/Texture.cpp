#include "gv/Texture.h"

#include <algorithm>

#include "gv/Backends.h"
#include "gv/Director.h"
#include "gv/EngineContext.h"
#include "gv/Files.h"
#include "gv/Log.h"
#include "gv/TextureCache.h"

namespace gv {

Texture::Texture() { TextureCache::instance().live_.push_back(this); }

Texture::~Texture() {
    // A picture held past the end of its run has no list to leave.
    if (!EngineContext::exists()) return;
    auto& live = TextureCache::instance().live_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Texture* Texture::createWithImage(Image image, const std::string& file, float pixelScale) {
    auto* t = new Texture();
    t->pixelScale_ = pixelScale > 0 ? pixelScale : 1;
    t->size_ = {static_cast<float>(image.width) / t->pixelScale_, static_cast<float>(image.height) / t->pixelScale_};
    t->opaque_ = image.opaque();
    t->image_ = std::move(image);
    t->decoded_ = t->readable_ = true;
    t->file_ = file;
    t->autorelease();
    return t;
}

Texture* Texture::createDeferred(std::string path, const std::string& file, int width, int height, int pathScale) {
    auto* t = new Texture();
    t->loadedPath_ = std::move(path);
    t->loadedScale_ = std::max(1, pathScale);
    t->fromArt_ = true;
    t->size_ = {static_cast<float>(width), static_cast<float>(height)};
    t->file_ = file;
    t->autorelease();
    return t;
}

Texture* Texture::createComing(const std::string& file, int width, int height) {
    return createDeferred({}, file, width, height);
}

void Texture::followArtScale() {
    if (!fromArt_) return;
    const int wanted = Director::instance().getArtScale();
    if (wanted == artScale_) return;
    artScale_ = wanted;
    if (decoded_) forgetPixels();
}

void Texture::forgetPixels() {
    decoded_ = readable_ = opaque_ = pending_ = refresh_ = false;
    image_ = Image();
    pixelScale_ = 1;
    uploads_.clear();
}

void Texture::lookAgainForArt() {
    // Drawn as they are until the file of their own scale is decoded.
    for (Texture* t : TextureCache::instance().live_)
        if (t->fromArt_ && t->readable_ && t->pixelScale_ != static_cast<float>(t->artScale_)) t->refresh_ = true;
}

bool Texture::decode() {
    if (loadedPath_.empty()) {
        // Still coming: drawn once a file of it is there, from the one of the nearest scale.
        int found = 1;
        std::string arrived = Files::instance().fullPathForPicture(file_, artScale_, found);
        if (arrived.empty()) {
            pending_ = true;
            return false;
        }
        loadedPath_ = std::move(arrived);
        loadedScale_ = found;
    }
    ImageDecoder* decoder = Backends::imageDecoder();
    // The file checked at load serves its own scale; another scale's file is looked up now,
    // and where it is missing or unreadable the file checked at load stands in, stretched.
    int fileScale = loadedScale_;
    std::string path = loadedPath_;
    if (artScale_ != loadedScale_) {
        int found = 1;
        std::string scaled = Files::instance().fullPathForPicture(file_, artScale_, found);
        if (!scaled.empty()) {
            path = std::move(scaled);
            fileScale = found;
        }
    }
    while (true) {
        std::string error = "no picture decoder";
        Image decoded;
        const ImageDecoder::Result result =
            decoder ? decoder->decode(path, decoded, error) : ImageDecoder::Result::Failed;
        pending_ = result == ImageDecoder::Result::Later;
        if (pending_) return false;
        if (result == ImageDecoder::Result::Ready && !decoded.empty()) {
            decoded_ = readable_ = true;
            opaque_ = decoded.opaque();
            image_ = std::move(decoded);
            pixelScale_ = static_cast<float>(fileScale);
            return true;
        }
        if (path == loadedPath_) {
            // The header was sound when the picture was loaded; a body that is not goes undrawn.
            log("Picture not readable: %s (%s)", file_.c_str(), error.c_str());
            decoded_ = true;
            readable_ = opaque_ = false;
            image_ = Image();
            return true;
        }
        // Said once however often the output comes back to this scale.
        logOnce("Picture not readable: %s at scale %d (%s)", file_.c_str(), fileScale, error.c_str());
        fileScale = loadedScale_;
        path = loadedPath_;
    }
}

bool Texture::settleRefresh() {
    if (!refresh_ || !decode()) return false;
    refresh_ = false;
    uploads_.clear();
    return true;
}

const Image* Texture::image() {
    followArtScale();
    // A picture of the art whose pixels went to an upload is decoded again from its file.
    if (refresh_) settleRefresh();
    else if (!decoded_ || (fromArt_ && readable_ && image_.empty())) decode();
    return readable_ && !image_.empty() ? &image_ : nullptr;
}

bool Texture::opaque() {
    followArtScale();
    if (!decoded_) decode();
    return opaque_;
}

Texture::Upload* Texture::upload(std::uint64_t owner) {
    followArtScale();
    lastDrawn_ = TextureCache::instance().framesDrawn();
    if (settleRefresh()) return nullptr;  // its own scale's pixels are in: uploaded anew
    for (const auto& [id, upload] : uploads_)
        if (id == owner) return upload.get();
    return nullptr;
}

void Texture::setUpload(std::uint64_t owner, std::unique_ptr<Upload> upload) {
    // Nothing is remembered of a picture still being decoded: it is asked for again.
    if (pending_) return;
    if (fromArt_) image_ = Image();
    for (auto& [id, kept] : uploads_)
        if (id == owner) {
            kept = std::move(upload);
            return;
        }
    uploads_.emplace_back(owner, std::move(upload));
}

std::uint64_t Texture::newOwnerId() {
    // Never repeats in the process, so a renderer that outlives a run cannot take another's
    // uploads for its own.
    static std::uint64_t counter = 0;
    return ++counter;
}

void Texture::dropUploads(std::uint64_t owner) {
    if (!EngineContext::exists()) return;  // the run's pictures are gone, and their uploads with them
    for (Texture* t : TextureCache::instance().live_)
        std::erase_if(t->uploads_, [owner](const auto& entry) { return entry.first == owner; });
}

void Texture::dropAllUploads() {
    for (Texture* t : TextureCache::instance().live_) t->uploads_.clear();
}

void Texture::letGoOfUndrawnSince(std::uint64_t frame) {
    for (Texture* t : TextureCache::instance().live_)
        if (t->fromArt_ && t->lastDrawn_ < frame && (t->decoded_ || !t->uploads_.empty())) t->forgetPixels();
}

}  // namespace gv
