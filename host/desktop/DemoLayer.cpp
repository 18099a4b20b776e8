/*
 * Builds a scene whose state can be read back from outside: timer, touch and back key handlers
 * update plain counters, and dumpGame copies these into JSON. The counters start afresh with each
 * layer, and the stored tap count is written but not read here.
 */
#include "DemoLayer.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "gv/Engine.h"

gv::Scene* DemoLayer::scene() {
    gv::Scene* scene = gv::Scene::create();
    if (DemoLayer* layer = DemoLayer::create()) scene->addChild(layer);
    return scene;
}

bool DemoLayer::init() {
    if (!gv::Layer::init()) return false;
    gv::Node* marker = gv::ColorLayer::create(kMarkerColor, 255, 20, 20);
    if (!marker) return false;
    marker->setPosition(100, 240);
    addChild(marker, 1, kMarkerTag);
    // The two moves cancel out, so the marker swings between x = 100 and x = 200 without drifting,
    // two seconds a round.
    marker->runAction(gv::RepeatForever::create(gv::Sequence::create(
        gv::MoveBy::create(1.0f, {kMarkerTravel, 0}), gv::MoveBy::create(1.0f, {-kMarkerTravel, 0}))));
    schedule("demoTick", [this](float) { ++seconds_; }, kTickInterval);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void DemoLayer::onEnter() {
    gv::Layer::onEnter();
    gv::HostBridge::instance().callStaticVoidIntMethod("com/Corvellum/Grillvane/Grillvane", "callBackPlayerStatus",
                                                       "(I)V", kEnteredCode);
}

void DemoLayer::dumpGame(nlohmann::json& out) const {
    out["seconds"] = seconds_;
    out["taps"] = taps_;
    out["backs"] = backs_;
    out["lastTouch"] = lastTouch_;
    out["lastDraw"] = lastDraw_;
}

// Follows only the first touch of a set. An empty set leaves the last position alone, and the
// stored coordinates lose their fractions, so 12.7 becomes 12.
void DemoLayer::touchLine(const char* phase, const gv::TouchSet& touches) {
    if (touches.empty()) return;
    gv::Vec2 p = touches.front()->getLocation();
    lastTouch_ = {static_cast<int>(p.x), static_cast<int>(p.y)};
    gv::log("demo: touch %s %.1f %.1f", phase, p.x, p.y);
}

void DemoLayer::onTouchesBegan(const gv::TouchSet& touches) { touchLine("down", touches); }

void DemoLayer::onTouchesMoved(const gv::TouchSet& touches) { touchLine("move", touches); }

// Counts once per call, however many touches the set holds.
void DemoLayer::onTouchesEnded(const gv::TouchSet& touches) {
    touchLine("up", touches);
    ++taps_;
    // With a fixed seed, the same number of earlier draws gives the same value from 0 to 999.
    lastDraw_ = static_cast<int>(lrand48() % 1000);  // shows which seed the run has
    gv::Audio::instance().playEffect(kTapEffect);
    gv::PreferenceStore::instance().setInt(kTapsKey, taps_);
    gv::PreferenceStore::instance().flush();
}

void DemoLayer::keyBackClicked() {
    ++backs_;
    gv::log("demo: back");
}
