#pragma once
#include "gv/FiniteTimeAction.h"

namespace gv {

// The orbit-camera flip seen in 2D: angles in degrees. The node's x scale follows the cosine
// of the Z angle and its skew the X angle, so a flip reads as the picture turning over.
class OrbitCamera : public FiniteTimeAction {
public:
    static OrbitCamera* create(float seconds, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    const char* name() const override { return "OrbitCamera"; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    OrbitCamera(float s, float r, float dr, float z, float dz, float x, float dx)
        : FiniteTimeAction(s), radius_(r), deltaRadius_(dr), angleZ_(z), deltaZ_(dz), angleX_(x), deltaX_(dx) {}
    float radius_, deltaRadius_, angleZ_, deltaZ_, angleX_, deltaX_;
    float baseScaleX_ = 1, baseScaleY_ = 1;
    float baseSkewX_ = 0, baseSkewY_ = 0;
};

}  // namespace gv
