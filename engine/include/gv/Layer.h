#pragma once
#include <vector>

#include "gv/Node.h"
#include "gv/Touch.h"

namespace gv {

// A layer: full-window node that can take touches and the back key.
//  * Multi-touch ("standard") input: setTouchEnabled(true) registers the layer while it is in
//    the running scene; the onTouches* hooks get every touch not swallowed by a targeted
//    handler.
//  * Single-touch ("targeted") input: registerTargetedTouch(priority, swallow) registers now
//    (normally called from onEnter; call unregisterTouch() first to replace a registration).
//    Lower priority numbers go first; onTouchBegan returning true claims the touch, and the
//    claiming handler gets its moved/ended/cancelled. A claimed touch of a swallowing
//    handler reaches nobody else. Registrations are removed on onExit.
//  * Back key: setKeypadEnabled(true); the most recently enabled handler in the running scene
//    gets keyBackClicked(), one handler per press.
// Touches reach paused layers too: pausing stops time, not input.
class Layer : public Node {
public:
    static Layer* create() { return makeAuto<Layer>(); }
    ~Layer() override;
    bool init() override;
    const char* className() const override { return "Layer"; }
    void onEnter() override;
    void onExit() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void registerTargetedTouch(int priority, bool swallows);
    void unregisterTouch();
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Targeted (single-touch) hooks.
    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch* t) { onTouchEnded(t); }
    // Standard (multi-touch) hooks.
    virtual void onTouchesBegan(const TouchSet&) {}
    virtual void onTouchesMoved(const TouchSet&) {}
    virtual void onTouchesEnded(const TouchSet&) {}
    virtual void onTouchesCancelled(const TouchSet& t) { onTouchesEnded(t); }
    // Back key.
    virtual void keyBackClicked() {}

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool targetedRegistered_ = false;  // wanted: registered again on every onEnter
    int targetedPriority_ = 0;
    bool targetedSwallows_ = false;
};

}  // namespace gv

// The other layer kinds and the scene come with it: every screen uses them together.
#include "gv/ColorLayer.h"
#include "gv/Scene.h"
#include "gv/TransitionShrinkGrow.h"
