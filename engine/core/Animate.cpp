#include "gv/Actions.h"

#include <algorithm>

#include "gv/Sprite.h"

namespace gv {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

// Five frames at 0.1 seconds each give a duration of 0.5 seconds.
Animate::Animate(Animation* a)
    : FiniteTimeAction(a->delayPerUnit() * static_cast<float>(a->frames().size())), animation_(a) {
    animation_->retain();
}

Animate::~Animate() {
    if (original_) original_->release();
    animation_->release();
}

void Animate::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    lastFrame_ = -1;
    if (original_) original_->release();
    original_ = nullptr;
    sprite_ = dynamic_cast<Sprite*>(t);
    if (!sprite_) return;
    original_ = sprite_->displayFrame();
    if (original_) original_->retain();
    // The first frame shows at once, so every frame is on screen for the same time.
    update(0);
}

void Animate::stop() {
    if (sprite_ && animation_->restoreOriginalFrame() && original_) sprite_->setDisplayFrame(original_);
    if (original_) original_->release();
    original_ = nullptr;
    sprite_ = nullptr;
    FiniteTimeAction::stop();
}

void Animate::update(float t) {
    Sprite* sprite = sprite_;
    const auto& frames = animation_->frames();
    if (!sprite || frames.empty()) return;
    if (t >= 1 && animation_->restoreOriginalFrame() && original_) {
        sprite->setDisplayFrame(original_);
        lastFrame_ = -1;
        return;
    }
    // Whole ticks, not the float t, pick the frame, so frame changes fall on exact ticks.
    const std::size_t n = frames.size();
    std::size_t index = n - 1;
    if (duration_ > 0 && t < 1) index = std::min(n - 1, static_cast<std::size_t>(elapsed_) * n / duration_);
    if (static_cast<int>(index) == lastFrame_) return;
    lastFrame_ = static_cast<int>(index);
    sprite->setDisplayFrame(frames[index]);
}

}  // namespace gv
