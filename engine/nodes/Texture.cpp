#include "gv/Texture.h"

#include <algorithm>

#include "gv/Backends.h"
#include "gv/Log.h"

namespace gv {
namespace {

// Never destroyed: textures held by statics may outlive any ordinary static.
std::vector<Texture*>& liveTextures() {
    static auto* live = new std::vector<Texture*>();
    return *live;
}

}  // namespace

Texture::Texture() { liveTextures().push_back(this); }

Texture::~Texture() {
    auto& live = liveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Texture* Texture::createWithImage(Image image, const std::string& file) {
    auto* t = new Texture();
    t->width_ = image.width;
    t->height_ = image.height;
    t->opaque_ = image.opaque();
    t->image_ = std::move(image);
    t->decoded_ = t->readable_ = true;
    t->file_ = file;
    t->autorelease();
    return t;
}

Texture* Texture::createDeferred(std::string path, const std::string& file, int width, int height) {
    auto* t = new Texture();
    t->pending_ = std::move(path);
    t->width_ = width;
    t->height_ = height;
    t->file_ = file;
    t->autorelease();
    return t;
}

const Image* Texture::image() {
    if (!decoded_) {
        decoded_ = true;
        std::string error = "no picture decoder";
        ImageDecoder* decoder = Backends::imageDecoder();
        Image decoded;
        // The header was sound when the picture was loaded; a body that is not goes undrawn.
        if (decoder && decoder->decode(pending_, decoded, error) && !decoded.empty()) {
            readable_ = true;
            opaque_ = decoded.opaque();
            image_ = std::move(decoded);
        } else {
            log("Picture not readable: %s (%s)", file_.c_str(), error.c_str());
        }
        pending_.clear();
    }
    return readable_ ? &image_ : nullptr;
}

bool Texture::opaque() {
    image();
    return opaque_;
}

Texture::Upload* Texture::upload(std::uint64_t owner) const {
    for (const auto& [id, upload] : uploads_)
        if (id == owner) return upload.get();
    return nullptr;
}

void Texture::setUpload(std::uint64_t owner, std::unique_ptr<Upload> upload) {
    for (auto& [id, kept] : uploads_)
        if (id == owner) {
            kept = std::move(upload);
            return;
        }
    uploads_.emplace_back(owner, std::move(upload));
}

std::uint64_t Texture::newOwnerId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

void Texture::dropUploads(std::uint64_t owner) {
    for (Texture* t : liveTextures())
        std::erase_if(t->uploads_, [owner](const auto& entry) { return entry.first == owner; });
}

void Texture::dropAllUploads() {
    for (Texture* t : liveTextures()) t->uploads_.clear();
}

}  // namespace gv
