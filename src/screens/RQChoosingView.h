#pragma once
#include "gv/Layer.h"

namespace gv {
class MenuItem;
}

// Asks for the next shift's mode, then its difficulty: one list of choices in large text on
// the choosing background, and the return button. A mode leads on to the difficulty, a
// difficulty starts the shift; return (or the back key) goes one step back. The dump knows the
// two lists by their screens' names, RQPlaceChoosingView and RQTypeChoosingView.
class RQChoosingView : public gv::Layer {
public:
    enum class List { kMode, kDifficulty };
    // Item tags: the floor's mode (0 continuous, 1 time-limited) and type (0 easy, 1 normal,
    // 2 hard).
    static constexpr int kContinuousTag = 0;
    static constexpr int kTimeLimitedTag = 1;
    static constexpr int kEasyTag = 0;
    static constexpr int kNormalTag = 1;
    static constexpr int kHardTag = 2;

    static gv::Scene* modeScene();
    static gv::Scene* difficultyScene();
    static RQChoosingView* create(List list) { return gv::makeAuto<RQChoosingView>(list); }
    bool init(List list);
    void onEnter() override;
    const char* className() const override;

    List getList() const { return list; }
    void returnCallback(gv::MenuItem* sender);
    void menuCallback(gv::MenuItem* sender);
    void keyBackClicked() override;

private:
    List list = List::kMode;
};
