/*
 * Holds the selection state and the reporting that stations share. Selection changes go through
 * select(), which drops the old marker before asking the derived class for the new one, while
 * removeFocus() clears code and marker directly. Results leave through the counter's calls, each
 * tested first because a counter may leave them empty.
 */
#include "stations/RQStationLayer.h"

#include "data/PreferenceKeys.h"
#include "gv/Audio.h"
#include "gv/Sprite.h"
#include "gv/TapTargets.h"

void RQStationLayer::onEnter() {
    gv::Layer::onEnter();
    unregisterTouch();
    registerTargetedTouch(kTouchPriority, false);
}

// A station acts on touch began only; a steak on the grill acts on the rest of the touch.
void RQStationLayer::onTouchMoved(gv::Touch*) {}
void RQStationLayer::onTouchEnded(gv::Touch*) {}

void RQStationLayer::declareTapTargets(gv::TapTargets& targets) {
    if (!takesTaps()) return;
    // Other targets may already be in the list: with 4 there, the shortcut goes to targets[4], not
    // targets[0].
    const std::size_t first = targets.size();
    declareItems(targets);
    if (targets.size() > first) targets[first].shortcut = shortcutKey();
}

void RQStationLayer::getFocus() {
    if (highLightType == kNothing) select(focusCode);
}

void RQStationLayer::removeFocus() {
    if (highLightType == kNothing) return;
    removeHighLight();
    highLightType = kNothing;
}

void RQStationLayer::removeHighLight() {
    if (!highLightSprite) return;
    highLightSprite->removeFromParent();
    highLightSprite = nullptr;
}

void RQStationLayer::select(int code) {
    removeHighLight();
    highLightType = code;
    showHighLight(code);
}

void RQStationLayer::toggle(int code) { select(highLightType == code ? kNothing : code); }

void RQStationLayer::tooltipRemoveFromParent(gv::Node* node) {
    if (node) node->removeFromParent();
}

void RQStationLayer::playEffect(const char* file) const {
    if (prefs::hasEffect()) gv::Audio::instance().playEffect(file);
}

void RQStationLayer::dishHasDown(DishFamily family) const {
    if (counter.dishLanded) counter.dishLanded(family);
}

// The can is reported once per call, even for an empty list; an index listed twice is reported as
// wasted twice.
void RQStationLayer::chargeWaste(const std::vector<int>& wasteIndexes) const {
    if (counter.trashReachedCan) counter.trashReachedCan();
    if (!counter.materialWasted) return;
    for (int index : wasteIndexes) counter.materialWasted(index);
}
