#pragma once
#include <tuple>
#include <utility>

#include "gv/Layer.h"

namespace gv {
class Sprite;
}

// The high-score list, best shift at the top: the score on the left, the moment it was
// recorded on the right. Only reads the list.
class RQRankView : public gv::Layer {
public:
    static constexpr float kFirstRowY = 346;
    static constexpr float kRowStep = 37;
    static constexpr float kScoreX = 400;
    static constexpr float kTimeX = 619;

    static gv::Scene* scene();
    static RQRankView* create() { return gv::makeAuto<RQRankView>(); }
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "RQRankView"; }

    void showRank();
    void onTouchesBegan(const gv::TouchSet& touches) override;
    void declareTapTargets(gv::TapTargets& targets) override;  // the back button
    void keyBackClicked() override;
    gv::Sprite* getBackButton() const { return backButton; }

    // The list's members, by their own names (rows: how many are shown): what the
    // automation's dump lists.
    struct Snapshot {
        int rows = 0;
        // Each member under its name in the dump.
        static constexpr auto fields() {
            return std::make_tuple(
                std::pair{"rows", &Snapshot::rows});
        }
    };
    Snapshot snapshot() const { return {rowCount}; }

private:
    gv::Sprite* backButton = nullptr;  // child
    int rowCount = 0;
};
