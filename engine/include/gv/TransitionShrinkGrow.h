#pragma once
#include "gv/Scene.h"

namespace gv {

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
