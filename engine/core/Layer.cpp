/*
 * A window-sized node that can receive touches and the back key. The setters record what is wanted
 * in flags, and the dispatchers are told at once only if the layer is running. Otherwise onEnter()
 * registers whatever the flags ask for. onExit() withdraws the registrations but leaves the flags,
 * so a layer that enters again gets its input back.
 */
#include "gv/Layer.h"

#include "gv/Director.h"

namespace gv {

Layer::~Layer() {
    // A layer destroyed without onExit (its scene torn down) must not stay registered.
    Director& director = Director::instance();
    director.touchDispatcher().removeDelegate(this);
    director.keypadDispatcher().remove(this);
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint({0, 0});
    ignoreAnchorPointForPosition(true);
    return true;
}

void Layer::onEnter() {
    // Registration comes before Node::onEnter() so that child layers, which enter afterwards, are
    // newer in the keypad dispatcher. It asks the newest first, so they get the back key ahead of
    // this layer.
    Director& director = Director::instance();
    if (touchEnabled_) director.touchDispatcher().addStandardDelegate(this, 0);
    if (targetedRegistered_) director.touchDispatcher().addTargetedDelegate(this, targetedPriority_, targetedSwallows_);
    if (keypadEnabled_) director.keypadDispatcher().add(this);
    Node::onEnter();
}

void Layer::onExit() {
    Director& director = Director::instance();
    director.touchDispatcher().removeDelegate(this);
    director.keypadDispatcher().remove(this);
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    if (enabled) touches.addStandardDelegate(this, 0);
    else touches.removeDelegate(this, false);
}

// To change the priority or swallowing, call unregisterTouch() first; a second call here is
// ignored.
void Layer::registerTargetedTouch(int priority, bool swallows) {
    if (targetedRegistered_) return;  // the first registration stands until unregisterTouch()
    targetedRegistered_ = true;
    targetedPriority_ = priority;
    targetedSwallows_ = swallows;
    if (isRunning()) Director::instance().touchDispatcher().addTargetedDelegate(this, priority, swallows);
}

void Layer::unregisterTouch() {
    targetedRegistered_ = false;
    Director::instance().touchDispatcher().removeDelegate(this, true);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    KeypadDispatcher& keypad = Director::instance().keypadDispatcher();
    if (enabled) keypad.add(this);
    else keypad.remove(this);
}

}  // namespace gv
