#pragma once
#include "gv/Animation.h"
#include "gv/FiniteTimeAction.h"

namespace gv {

class Sprite;
class SpriteFrame;

// Plays an Animation on a Sprite target.
class Animate : public FiniteTimeAction {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    const char* name() const override { return "Animate"; }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
protected:
    explicit Animate(Animation* a);
    Animation* animation_;  // retained
    SpriteFrame* original_ = nullptr;  // retained while running
    Sprite* sprite_ = nullptr;  // the target while running, when it is a sprite
    int lastFrame_ = -1;
};

}  // namespace gv
