/*
 * Pairs a texture with the rectangle of it to show, holding a reference on the texture until the
 * frame is destroyed.
 */
#include "gv/Renderer.h"
#include "gv/Sprite.h"

namespace gv {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, const std::string& fileName) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    texture->retain();
    frame->rect_ = rect;
    frame->file_ = fileName;
    frame->autorelease();
    return frame;
}

// Repeated calls share one cached frame until the cache is emptied.
SpriteFrame* SpriteFrame::createWithFile(const std::string& fileName) { return TextureCache::instance().wholeFrame(fileName); }

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

}  // namespace gv
