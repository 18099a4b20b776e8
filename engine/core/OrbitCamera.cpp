#include "gv/Actions.h"

#include <numbers>

#include "gv/Node.h"
#include "gv/Trig.h"

namespace gv {

namespace {
// How far the picture leans when its X angle is a quarter turn: a hint of tilt, not a 3D view.
constexpr float kMaxLeanDegrees = 15.0f;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
}  // namespace

OrbitCamera* OrbitCamera::create(float seconds, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* a = new OrbitCamera(seconds, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    a->autorelease();
    return a;
}

void OrbitCamera::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    baseScaleX_ = t->getScaleX();
    baseScaleY_ = t->getScaleY();
    baseSkewX_ = t->getSkewX();
    baseSkewY_ = t->getSkewY();
}

void OrbitCamera::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        // The turn is seen only while it runs: afterwards the node is exactly as before.
        target_->setScaleX(baseScaleX_);
        target_->setScaleY(baseScaleY_);
        target_->setSkewX(baseSkewX_);
        target_->setSkewY(baseSkewY_);
        return;
    }
    const float z = angleZ_ + deltaZ_ * t;
    const float x = angleX_ + deltaX_ * t;
    target_->setScaleX(baseScaleX_ * Trig::cos(radians(z)));
    target_->setSkewX(baseSkewX_ + kMaxLeanDegrees * Trig::sin(radians(x)));
}

}  // namespace gv
