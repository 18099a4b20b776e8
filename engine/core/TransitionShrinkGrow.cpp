/*
 * Switches scenes by shrinking the outgoing one while the incoming one grows to full size. onEnter
 * starts the incoming scene and schedules progress, which sets both scales on each call and ends
 * in finish. There the outgoing scene is shut down and the incoming one handed to the Director.
 * Until then the transition holds a reference to both.
 */
#include "gv/Director.h"
#include "gv/Layer.h"
#include "gv/Scheduler.h"

namespace gv {

namespace {
const char* const kProgressKey = "TransitionShrinkGrow.progress";
}

TransitionShrinkGrow* TransitionShrinkGrow::create(float seconds, Scene* incoming) {
    auto* t = new TransitionShrinkGrow;
    if (!t->init(seconds, incoming)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

TransitionShrinkGrow::~TransitionShrinkGrow() {
    if (outgoing_) outgoing_->release();
    if (incoming_) incoming_->release();
}

bool TransitionShrinkGrow::init(float seconds, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    seconds_ = seconds;
    durationTicks_ = Scheduler::secondsToTicks(seconds);
    incoming_ = incoming;
    incoming_->retain();
    return true;
}

void TransitionShrinkGrow::setOutgoing(Scene* outgoing) {
    // Retaining first keeps the scene alive when the same one is set again.
    if (outgoing) outgoing->retain();
    if (outgoing_) outgoing_->release();
    outgoing_ = outgoing;
}

void TransitionShrinkGrow::onEnter() {
    Scene::onEnter();
    elapsedTicks_ = 0;
    incoming_->setScale(0);
    incoming_->onEnter();
    if (durationTicks_ == 0) {
        finish();
        return;
    }
    schedule(kProgressKey, [this](float) { progress(); });
}

void TransitionShrinkGrow::progress() {
    ++elapsedTicks_;
    if (elapsedTicks_ >= durationTicks_) {
        finish();
        return;
    }
    // With 4 ticks, the first call scales the scenes to 0.75 and 0.25; the fourth goes to finish
    // instead.
    const float t = static_cast<float>(elapsedTicks_) / static_cast<float>(durationTicks_);
    if (outgoing_) outgoing_->setScale(1 - t);
    incoming_->setScale(t);
}

void TransitionShrinkGrow::finish() {
    // Keeps this object alive to the end of the method, even if the Director drops it in
    // transitionFinished.
    RefPtr<TransitionShrinkGrow> self(this);
    unschedule(kProgressKey);
    // Emptying the members means onExit and the destructor find no scene left to exit or release.
    if (Scene* out = std::exchange(outgoing_, nullptr)) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
        out->setScale(1);
        out->release();
    }
    Scene* in = std::exchange(incoming_, nullptr);
    in->setScale(1);
    Director::instance().transitionFinished(this, in);  // takes over our reference to `in`
    in->onEnterTransitionDidFinish();
}

void TransitionShrinkGrow::onExit() {
    // Left before the end (another scene replaced it): both scenes leave with it.
    for (Scene* scene : {outgoing_, incoming_})
        if (scene && scene->isRunning()) {
            scene->onExit();
            scene->cleanup();
        }
    Scene::onExit();
}

void TransitionShrinkGrow::visit(Renderer& r, const Affine& parentWorld, unsigned char parentOpacity) {
    if (!isVisible()) return;
    const Affine world = nodeToParentTransform().concat(parentWorld);
    // Drawn first, so the incoming scene appears on top.
    if (outgoing_) outgoing_->visit(r, world, parentOpacity);
    if (incoming_) incoming_->visit(r, world, parentOpacity);
}

}  // namespace gv
