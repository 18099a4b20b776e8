#pragma once
#include <string>
#include <vector>

#include "gv/Layer.h"

// The engine's demo scene, started by `grillvane --demo`: a layer that counts its seconds,
// answers every touch and the back key with a log line, plays an effect per tap, stores the
// tap count and tells the host when it is entered. It gives the runner's checks a screen
// whose every reaction is known.
class DemoLayer : public gv::Layer {
public:
    static constexpr int kEnteredCode = 1;
    static constexpr const char* kTapEffect = "demoTap.mp3";
    static constexpr const char* kTapsKey = "demoTaps";
    static constexpr float kTickInterval = 1.0f;  // seconds
    static constexpr float kMarkerTravel = 100.0f;  // points per round of the marker
    static constexpr int kMarkerTag = 7;
    static constexpr gv::Color3B kMarkerColor{220, 60, 40};

    static DemoLayer* create() { return gv::makeAuto<DemoLayer>(); }
    static gv::Scene* scene();
    bool init() override;
    const char* className() const override { return "DemoLayer"; }
    void onEnter() override;
    void dumpGame(nlohmann::json& out) const override;

    void onTouchesBegan(const gv::TouchSet& touches) override;
    void onTouchesMoved(const gv::TouchSet& touches) override;
    void onTouchesEnded(const gv::TouchSet& touches) override;
    void keyBackClicked() override;

private:
    void touchLine(const char* phase, const gv::TouchSet& touches);
    int seconds_ = 0;
    int taps_ = 0;
    int backs_ = 0;
    int lastDraw_ = -1;
    std::vector<int> lastTouch_;
};
