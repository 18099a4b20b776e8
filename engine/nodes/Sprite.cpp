/*
 * Draws a rectangle of a frame's texture over the node's content box. Both create functions end in
 * initWithSpriteFrame, where setDisplayFrame takes the frame and passes its rectangle to
 * setTextureRect, which also sets the content size. Setting a rectangle directly therefore resizes
 * the node, and the next frame set replaces both.
 */
#include "gv/Sprite.h"

#include "gv/Renderer.h"

namespace gv {

namespace {

template <class Init>
Sprite* createWith(Init init) {
    auto* sprite = new Sprite();
    // The sprite joins the autorelease pool only once init succeeds; a failed one has no other
    // owner and is deleted here.
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace

Sprite* Sprite::create(const std::string& fileName) {
    return createWith([&](Sprite* s) { return s->initWithFile(fileName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

bool Sprite::initWithFile(const std::string& fileName) {
    SpriteFrame* frame = SpriteFrame::createWithFile(fileName);
    return frame && initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Node::init()) return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the old frame is released, so setting the frame already held cannot destroy
    // it.
    frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    setTextureRect(frame->getRect());
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

std::string Sprite::imageName() const { return frame_ ? frame_->getFileName() : std::string(); }

void Sprite::draw(Renderer& r, const Affine& world, unsigned char parentOpacity) {
    if (!frame_) return;
    const unsigned opacity = static_cast<unsigned>(getOpacity()) * parentOpacity / 255;
    r.drawTexture(frame_->getTexture(), textureRect_, getContentSize(), world, getColor(),
                  static_cast<unsigned char>(opacity), flipX_, flipY_);
}

}  // namespace gv
