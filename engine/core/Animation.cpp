#include "gv/Actions.h"
#include "gv/Sprite.h"

namespace gv {

Animation* Animation::create(float delayPerUnit) {
    auto* a = new Animation;
    a->delay_ = delayPerUnit;
    a->autorelease();
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* frame : frames_) frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    // A missing picture is logged by the frame factory and left out of the animation.
    addSpriteFrame(SpriteFrame::createWithFile(file));
}

}  // namespace gv
