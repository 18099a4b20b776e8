#pragma once
#include "gv/Layer.h"

// The intro of the very first launch: one picture; a touch anywhere leads to the opening view,
// also when the picture is missing.
class HelloWorld : public gv::Layer {
public:
    static constexpr const char* kPicture = "HelloWorld.png";
    static constexpr float kTransitionSeconds = 1.0f;

    static gv::Scene* scene();
    static HelloWorld* create() { return gv::makeAuto<HelloWorld>(); }
    bool init() override;
    const char* className() const override { return "HelloWorld"; }

    void onTouchesBegan(const gv::TouchSet& touches) override;
    void declareTapTargets(gv::TapTargets& targets) override;  // the whole screen
};
