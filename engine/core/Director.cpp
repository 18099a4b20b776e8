#include "gv/Director.h"

#include <algorithm>
#include <cmath>

#include "gv/BackdropWatch.h"
#include "gv/Clock.h"
#include "gv/Renderer.h"
#include "gv/Scheduler.h"
#include "gv/TapTargets.h"

namespace gv {

namespace {

// An output a hair over a whole scale still takes that scale's art.
constexpr float kScaleSlack = 1e-3f;

// Keys never come back, not even in a later run: an owner that outlived its run cannot remove
// another's hook with its old key.
std::uint64_t newHookKey() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()),
      keypad_(std::make_unique<KeypadDispatcher>()),
      bindings_(std::make_unique<InputBindings>()),
      focus_(std::make_unique<FocusInput>()),
      backdrop_(std::make_unique<BackdropWatch>()) {}

// The focus lets go of its node while the director still answers for the run.
Director::~Director() { focus_->clear(); }

void Director::endRun() {
    if (Scene* pending = std::exchange(next_, nullptr)) pending->release();
    runningTransition_ = false;
    if (Scene* scene = std::exchange(running_, nullptr)) {
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        scene->release();
    }
    for (auto& finger : fingers_) finger.touch->release();
    fingers_.clear();
    touches_->removeAll();
    keypad_->removeAll();
    focus_->clear();
    frameHooks_.clear();
    // Objects freed here may autorelease others while they go: drain until nothing is left.
    // Nodes released while the old schedules and actions go reach the new, empty ones.
    AutoreleasePool& pool = AutoreleasePool::instance();
    while (pool.size() > 0) pool.drain();
    actions_ = std::make_unique<ActionManager>();
    scheduler_ = std::make_unique<Scheduler>();
    while (pool.size() > 0) pool.drain();
}

void Director::setFrameSize(Size pixels) { frameSize_ = pixels; }

void Director::setDesignResolution(Size design) {
    designSize_ = design;
    updateOutputScale();
}

void Director::setOutputSize(Size pixels) {
    outputSize_ = pixels;
    updateOutputScale();
}

void Director::updateOutputScale() {
    const long dw = std::lround(designSize_.width), dh = std::lround(designSize_.height);
    const long ow = std::lround(outputSize_.width), oh = std::lround(outputSize_.height);
    outputScale_ = 1;
    if (dw > 0 && dh > 0 && ow > 0 && oh > 0) {
        // The letterboxed game's width, rounded to whole pixels as a window places it.
        const long gameWidth = ow * dh > oh * dw ? (oh * dw + dh / 2) / dh : ow;
        outputScale_ = static_cast<float>(gameWidth) / static_cast<float>(dw);
    }
    const int artScale = std::clamp(static_cast<int>(std::ceil(outputScale_ - kScaleSlack)), 1, kMaxArtScale);
    if (artScale != artScale_) ++artScaleChanges_;
    artScale_ = artScale;
}

Vec2 Director::convertToGL(Vec2 viewPixel) const {
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return viewPixel;
    return {viewPixel.x * designSize_.width / frameSize_.width,
            (frameSize_.height - viewPixel.y) * designSize_.height / frameSize_.height};
}

// --- scenes -------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    if (next_) next_->release();  // a later request in the same frame wins
    next_ = scene;
}

void Director::setNextScene() {
    Scene* incoming = std::exchange(next_, nullptr);
    Scene* old = std::exchange(running_, incoming);
    ++sceneSerial_;
    auto* transition = dynamic_cast<TransitionShrinkGrow*>(incoming);
    runningTransition_ = transition != nullptr;
    const bool oldIsTransition = dynamic_cast<TransitionShrinkGrow*>(old) != nullptr;
    if (old && old == incoming) {  // the running scene asked for itself: nothing changes
        old->release();
        return;
    }
    if (transition && old && !oldIsTransition) {
        // The outgoing scene stays running while it shrinks; the transition ends it.
        transition->setOutgoing(old);
        old->release();
        old = nullptr;
    }
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old->release();
    }
    incoming->onEnter();
    if (!transition) incoming->onEnterTransitionDidFinish();
}

void Director::transitionFinished(Scene* transition, Scene* incoming) {
    if (running_ != transition) {  // replaced meanwhile: the new owner is elsewhere
        incoming->release();
        return;
    }
    running_ = incoming;
    runningTransition_ = dynamic_cast<TransitionShrinkGrow*>(incoming) != nullptr;
    ++sceneSerial_;
    if (transition->isRunning()) transition->onExit();
    transition->cleanup();
    transition->release();
}

// --- time ---------------------------------------------------------------------------------

void Director::tick() {
    if (!animating_) return;
    if (next_) setNextScene();
    if (!paused_) {
        runFrameHooks();
        scheduler_->tick();
        actions_->tick();
    }
    focus_->follow();
    Clock::instance().advanceFrames(1);
    ++frames_;
    AutoreleasePool::instance().drain();
}

std::uint64_t Director::addFrameHook(FrameHook hook) {
    if (!hook) return 0;
    const std::uint64_t key = newHookKey();
    frameHooks_.push_back({key, std::move(hook)});
    return key;
}

void Director::removeFrameHook(std::uint64_t key) {
    auto found = std::find_if(frameHooks_.begin(), frameHooks_.end(), [key](const Hook& h) { return h.key == key; });
    if (found == frameHooks_.end()) return;
    if (runningHooks_) {
        found->run = nullptr;  // erased once the turn is over
        hooksRemoved_ = true;
    } else {
        frameHooks_.erase(found);
    }
}

bool Director::hasFrameHook(std::uint64_t key) const {
    return std::any_of(frameHooks_.begin(), frameHooks_.end(), [key](const Hook& h) { return h.key == key && h.run; });
}

void Director::runFrameHooks() {
    runningHooks_ = true;
    for (std::size_t i = 0, count = frameHooks_.size(); i < count && i < frameHooks_.size(); ++i) {
        // A copy: the hook may add another, which may move the list.
        if (FrameHook run = frameHooks_[i].run) run();
    }
    runningHooks_ = false;
    if (hooksRemoved_) std::erase_if(frameHooks_, [](const Hook& h) { return !h.run; });
    hooksRemoved_ = false;
}

void Director::drawScene(Renderer& renderer) {
    TextureCache::instance().frameBegins(sceneSerial_);
    renderer.clear(kBlack);
    backdrop_->begin(renderer, designSize_, kBlack, sceneSerial_);
    if (running_) running_->visit(*backdrop_, Affine{}, 255);
    focus_->drawRing(renderer, designSize_);
    renderer.fillBands(backdrop_->bands());
}

// --- input --------------------------------------------------------------------------------

bool Director::inputBlocked() const {
    return !running_ || runningTransition_;
}

Vec2 Director::touch(TouchPhase phase, int id, Vec2 designPoint) {
    auto found = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (phase == TouchPhase::Began) {
        if (found != fingers_.end()) {
            // A finger that comes down again without having gone up: close the old touch
            // first so no handler keeps a claim on it.
            RefPtr<Touch> stale(found->touch);
            const bool sameScene = found->scene == sceneSerial_;
            found->touch->release();
            fingers_.erase(found);
            if (sameScene && !inputBlocked()) touches_->dispatch(TouchPhase::Cancelled, {stale.get()});
        }
        // A touch that comes down during a transition is not followed at all.
        if (inputBlocked()) return designPoint;
        Vec2 shift;
        if (id != FocusInput::kFinger) {
            focus_->touchCameDown();
            shift = forgivenShift(designPoint);
        }
        auto* touch = new Touch(id, designPoint + shift);
        fingers_.push_back({id, touch, sceneSerial_, shift});  // keeps the creator's reference
        RefPtr<Touch> hold(touch);
        touches_->dispatch(TouchPhase::Began, {touch});
        return touch->getLocation();
    }
    if (found == fingers_.end()) return designPoint;  // no touch down with that id
    RefPtr<Touch> touch(found->touch);
    const bool sameScene = found->scene == sceneSerial_;
    touch->setLocation(designPoint + found->shift);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        found->touch->release();
        fingers_.erase(found);
    }
    if (sameScene && !inputBlocked()) touches_->dispatch(phase, {touch.get()});
    return touch->getLocation();
}

float Director::touchSlopPoints() const {
    return outputScale_ > 0 ? touchSlopMm_ * pixelsPerMm_ / outputScale_ : 0;
}

Vec2 Director::forgivenShift(Vec2 designPoint) const {
    if (!(touchSlopMm_ > 0)) return {};
    const TapTargets targets = TapTargets::ofRunningSceneFor(designPoint);
    const std::size_t near = targets.forgivingTouch(designPoint, touchSlopPoints());
    return near == TapTargets::npos ? Vec2{} : targets[near].centre() - designPoint;
}

void Director::backKey() {
    if (inputBlocked()) return;
    keypad_->dispatchBack();
}

}  // namespace gv
