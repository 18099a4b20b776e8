#pragma once
// The tutorial on the headless engine: as a scene of its own (from the opening view) or over
// the pause menu of a paused shift, with the store's books opened as launch opens them.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GameTest.h"
#include "data/DBHandler.h"
#include "data/Ledger.h"
#include "floor/RQGameView.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Engine.h"
#include "screens/RQGameMenu.h"
#include "tutorial/RQGameHelpView.h"

namespace tutorialtest {

// The first node of class T in the tree under `root`, depth first, or nullptr.
template <class T>
T* findNode(gv::Node* root) {
    if (!root) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    for (gv::Node* child : root->getChildren())
        if (T* hit = findNode<T>(child)) return hit;
    return nullptr;
}

inline gv::Size pictureSize(const char* file) {
    gv::Sprite* probe = gv::Sprite::create(file);
    EXPECT_NE(probe, nullptr) << file;
    return probe ? probe->getContentSize() : gv::Size();
}

inline bool near(gv::Vec2 a, gv::Vec2 b, float eps = 0.01f) { return a.distance(b) <= eps; }

class TutorialTest : public gvtest::GameTest {
protected:
    // Runs the tutorial as the running scene, as the opening view's menu does.
    RQGameHelpView* openAsScene() {
        env.run(RQGameHelpView::scene());
        return tutorial();
    }
    // The tutorial wherever it stands in the running scene, or nullptr.
    RQGameHelpView* tutorial() const { return findNode<RQGameHelpView>(env.scene()); }
    const char* sceneClass() const {
        gv::Scene* s = env.scene();
        return s && !s->getChildren().empty() ? s->getChildren().front()->className() : "";
    }

    // Advances frame by frame until the tutorial has begun the named step (the n-th time it
    // comes, counting from 1); false when it did not within maxSeconds or the tutorial is gone.
    bool runUntilStep(const std::string& step, int nth = 1, double maxSeconds = 200) {
        int seen = 0;
        std::string last = tutorial() ? tutorial()->getStepName() : "";
        if (last == step && ++seen == nth) return true;
        for (unsigned i = 0; i < static_cast<unsigned>(maxSeconds * 60); ++i) {
            env.frames(1);
            RQGameHelpView* t = tutorial();
            if (!t) return false;
            const std::string now = t->getStepName();
            if (now != last && now == step && ++seen == nth) return true;
            last = now;
        }
        return false;
    }

    // A new shift in continuous mode on easy, as the difficulty choosing view starts one.
    RQGameViewLayer* startShift() {
        env.run(RQGameView::scene());
        return floor();
    }
    RQGameViewLayer* floor() const { return findNode<RQGameViewLayer>(env.scene()); }
    RQGameMenu* pauseMenu() const { return findNode<RQGameMenu>(env.scene()); }
    // The settings corner opens the pause menu over the paused floor; its help button opens
    // the tutorial over the menu.
    RQGameHelpView* openOverPauseMenu() {
        env.tap(750, 430);
        RQGameMenu* menu = pauseMenu();
        if (!menu || !menu->getChildByTag(RQGameMenu::kHelpTag)) return nullptr;
        tapOn(menu->getChildByTag(RQGameMenu::kHelpTag));
        return tutorial();
    }
    void tapOn(const gv::Node* node) {
        const gv::Vec2 p = node->getParent()->convertToWorldSpace(node->getPosition());
        env.tap(p.x, p.y);
    }

    // The return button's centre: the lower right corner of the window.
    gv::Vec2 returnButtonPoint() const {
        const gv::Size s = pictureSize("RQBack.png");
        return {800 - s.width / 2, s.height / 2};
    }

};

}  // namespace tutorialtest
