#pragma once
#include "gv/Sprite.h"

namespace gv {

// Shows part of a sprite by a percentage (0..100).
//  * Bar: the visible part grows from `midpoint` in the directions where barChangeRate is 1
//    (rate (1, 0) with midpoint (0, 0): left to right; (0, 1): bottom to top).
//  * Radial: a pie growing clockwise from 12 o'clock around `midpoint`.
// The percentage is a float and stored as given (no clamping beyond 0..100 when drawn).
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool init(Sprite* sprite);
    const char* className() const override { return "ProgressTimer"; }

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setPercentage(float p) { percentage_ = p; }
    float getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { barChangeRate_ = r; }
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    Sprite* getSprite() const { return sprite_; }

    std::string imageName() const override;
    void draw(Renderer& r, const Affine& world, unsigned char parentOpacity) override;

public:
    ProgressTimer() = default;

protected:
    Sprite* sprite_ = nullptr;  // retained, not a child
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
};

}  // namespace gv
