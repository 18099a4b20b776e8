#pragma once
#include <vector>

#include "gv/Node.h"

namespace gv {

// One finger. Locations are kept in the design space (the host converts window pixels with
// Director::convertToGL before dispatch).
class Touch : public Ref {
public:
    Touch(int id, Vec2 designPoint) : id_(id), location_(designPoint), start_(designPoint) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }        // design space
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    void setLocation(Vec2 p) { previous_ = location_; location_ = p; }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

using TouchSet = std::vector<Touch*>;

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

// A layer filled with one colour (r, g, b, opacity).
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color3B color, unsigned char opacity);
    static ColorLayer* create(Color3B color, unsigned char opacity, float width, float height);
    bool init(Color3B color, unsigned char opacity, float width, float height);
    bool init() override;
    const char* className() const override { return "ColorLayer"; }
    void draw(Renderer& r, const Affine& world, unsigned char parentOpacity) override;
    // The fill's alpha dims what lies behind; the pictures placed on the layer stay opaque.
    void visit(Renderer& r, const Affine& parentWorld, unsigned char parentOpacity) override;
};

class Scene : public Node {
public:
    static Scene* create() { return makeAuto<Scene>(); }
    bool init() override;
    const char* className() const override { return "Scene"; }
};

// The 1 s shrink-grow transition: the outgoing scene shrinks to nothing while the incoming
// grows from nothing; at the end the incoming scene becomes the running scene.
class TransitionShrinkGrow : public Scene {
public:
    static TransitionShrinkGrow* create(float seconds, Scene* incoming);
    ~TransitionShrinkGrow() override;
    const char* className() const override { return "TransitionShrinkGrow"; }
    bool init(float seconds, Scene* incoming);
    void onEnter() override;
    void onExit() override;
    Scene* incoming() const { return incoming_; }
    void visit(Renderer& r, const Affine& parentWorld, unsigned char parentOpacity) override;

private:
    friend class Director;
    void setOutgoing(Scene* outgoing);
    void progress();
    void finish();

    Scene* incoming_ = nullptr;  // retained
    Scene* outgoing_ = nullptr;  // retained
    float seconds_ = 1;
    unsigned elapsedTicks_ = 0;
    unsigned durationTicks_ = 60;
};

}  // namespace gv
