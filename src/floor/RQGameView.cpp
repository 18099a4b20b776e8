/*
 * Puts a new floor into a new scene, leaving it empty if none is made.
 */
#include "floor/RQGameView.h"

#include "floor/RQGameViewLayer.h"

gv::Scene* RQGameView::scene() {
    RQGameView* scene = gv::makeAuto<RQGameView>();
    if (!scene) return nullptr;
    if (RQGameViewLayer* floor = RQGameViewLayer::create()) scene->addChild(floor);
    return scene;
}
