#include "gv/Renderer.h"

#include "backends/sdl/TextureBacking.h"

namespace gv {

Texture::~Texture() = default;

Texture* Texture::createFromBacking(std::unique_ptr<Backing> b, int w, int h, const std::string& file) {
    auto* t = new Texture();
    t->backing_ = std::move(b);
    t->width_ = w;
    t->height_ = h;
    t->file_ = file;
    t->autorelease();
    return t;
}

}  // namespace gv
