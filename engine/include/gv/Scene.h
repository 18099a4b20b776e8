/*
 * A Node that adds no state, only its own init() and class name.
 */
#pragma once
#include "gv/Node.h"

namespace gv {

class Scene : public Node {
public:
    static Scene* create() { return makeAuto<Scene>(); }
    bool init() override;
    const char* className() const override { return "Scene"; }
};

}  // namespace gv
