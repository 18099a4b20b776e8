#pragma once
#include "gv/Layer.h"

// The scene of one shift: it holds the restaurant floor and nothing else.
class RQGameView : public gv::Scene {
public:
    static gv::Scene* scene();
    const char* className() const override { return "RQGameView"; }
};
