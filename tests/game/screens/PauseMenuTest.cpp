// The pause menu over a shift: presses that count, continuing by button or back key, the
// audio switches, and replay and home throwing the old floor away.
#include "game/floor/FloorFixture.h"
#include "screens/RQGameMenu.h"

namespace {

using floortest::FloorTest;

// Each test starts a shift, opens the menu with a tap on the settings corner and presses buttons
// at their world positions, as a player would. The menu is a child of the floor, so finding it
// there or not is how the tests tell open from closed. Paused time shows as an elapsed time that
// stands still over a wait. Recorded host codes and journal lines are taken and dropped before a
// press whose own output is compared.
class PauseMenuTest : public FloorTest {
protected:
    RQGameMenu* openMenu(RQGameViewLayer* f) {
        tap({750, 430});  // the settings corner
        return menuOf(f);
    }
    // Looks at the floor's direct children only. A null result is the normal answer for a closed
    // menu, so callers that need one must assert it.
    static RQGameMenu* menuOf(const RQGameViewLayer* f) {
        for (gv::Node* n : f->getChildren())
            if (auto* menu = dynamic_cast<RQGameMenu*>(n)) return menu;
        return nullptr;
    }
    // A button's position is relative to the menu while taps are in world coordinates, hence the
    // conversion. The expectation does not stop the test: with a missing button the failure is
    // recorded and a default point is returned.
    gv::Vec2 buttonAt(RQGameMenu* menu, int tag) {
        gv::Node* button = menu->getChildByTag(tag);
        EXPECT_NE(button, nullptr) << "button " << tag;
        return button ? menu->convertToWorldSpace(button->getPosition()) : gv::Vec2{};
    }
    void press(RQGameMenu* menu, int tag) { tap(buttonAt(menu, tag)); }
    // Reloading first means a value that was only changed in memory does not count. A key that is
    // missing reads as true, so false can only come from a stored value.
    static bool storedOnDisk(const char* key) {
        gv::PreferenceStore::instance().load();  // what a later launch reads
        return gv::PreferenceStore::instance().getBool(key, true);
    }
};

TEST_F(PauseMenuTest, OpensOverThePausedFloorAndReportsItself) {
    RQGameViewLayer* f = startShift();
    // Drops what starting the shift reported, so the 7 below can only come from opening the menu.
    gv::HostBridge::instance().takeRecorded();
    RQGameMenu* menu = openMenu(f);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(f->isPaused());
    EXPECT_EQ(gv::HostBridge::instance().takeRecorded(), (std::vector<int>{7}));
    for (int tag : {1, 2, 3, 4, 5, 7}) EXPECT_NE(menu->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(menu->getChildByTag(6), nullptr);
    EXPECT_EQ(menu->getChildByTag(8), nullptr);
}

TEST_F(PauseMenuTest, PressThatSlidesOffOrLandsOnNoButtonDoesNothing) {
    RQGameViewLayer* f = startShift();
    RQGameMenu* menu = openMenu(f);
    ASSERT_NE(menu, nullptr);
    const gv::Vec2 onContinue = buttonAt(menu, RQGameMenu::kContinueTag);
    touchDown(onContinue);
    EXPECT_EQ(menu->getPressedTag(), RQGameMenu::kContinueTag);
    // The release lands 200 to the right of the press. A press counts only when the finger is
    // lifted on the button, so the menu stays open.
    touchUp({onContinue.x + 200, onContinue.y});
    tap({600, 100});  // on no button
    EXPECT_EQ(menuOf(f), menu);
    EXPECT_TRUE(f->isPaused());
    const float elapsed = f->getElapsedTime();
    env.wait(3);
    EXPECT_FLOAT_EQ(f->getElapsedTime(), elapsed);
}

TEST_F(PauseMenuTest, ContinueAndBackKeyResumeAndTheFloorsBackKeyOpensTheMenuAgain) {
    // Both ways of leaving the menu must have the same result, and each pass begins with a new
    // shift.
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "continue button");
        RQGameViewLayer* f = startShift();
        RQGameMenu* menu = openMenu(f);
        ASSERT_NE(menu, nullptr);
        // The floor's own back key opens the menu, so it is off while the menu is up. Otherwise
        // one key press could close the menu and open it again.
        EXPECT_FALSE(f->isKeypadEnabled()) << "the menu has the back key";
        if (byBackKey) gv::Director::instance().backKey();
        else press(menu, RQGameMenu::kContinueTag);
        EXPECT_EQ(menuOf(f), nullptr);
        EXPECT_FALSE(f->isPaused());
        EXPECT_TRUE(f->isKeypadEnabled());
        const float elapsed = f->getElapsedTime();
        env.wait(2);
        // Exactly two seconds are added, so the clock goes on from where it stopped and the pause
        // is not counted.
        EXPECT_FLOAT_EQ(f->getElapsedTime(), elapsed + 2);

        gv::Director::instance().backKey();
        EXPECT_NE(menuOf(f), nullptr);
        EXPECT_TRUE(f->isPaused());
    }
}

TEST_F(PauseMenuTest, TouchesAreIgnoredWhileTheTutorialIsOpenOverTheMenu) {
    RQGameViewLayer* f = startShift();
    RQGameMenu* menu = openMenu(f);
    ASSERT_NE(menu, nullptr);
    // Sets the flag by hand without opening a tutorial. The same press fails with the flag set and
    // works once it is cleared, so the flag alone is what blocks it.
    menu->setGoToHelp(true);
    press(menu, RQGameMenu::kContinueTag);
    EXPECT_EQ(menuOf(f), menu);
    menu->setGoToHelp(false);
    press(menu, RQGameMenu::kContinueTag);
    EXPECT_EQ(menuOf(f), nullptr);
}

TEST_F(PauseMenuTest, HelpOpensTheTutorialOverTheMenuAndClosingItHandsTheMenuBack) {
    RQGameViewLayer* f = startShift();
    RQGameMenu* menu = openMenu(f);
    ASSERT_NE(menu, nullptr);
    gv::HostBridge::instance().takeRecorded();
    press(menu, RQGameMenu::kHelpTag);
    EXPECT_TRUE(menu->getGoToHelp());
    EXPECT_TRUE(hasChildOfClass(menu, "RQGameHelpView"));
    EXPECT_EQ(gv::HostBridge::instance().takeRecorded(), (std::vector<int>{3}));

    gv::Director::instance().backKey();  // the tutorial's own back key closes it
    env.frames(1);
    EXPECT_FALSE(menu->getGoToHelp());
    EXPECT_FALSE(hasChildOfClass(menu, "RQGameHelpView"));
    EXPECT_EQ(menuOf(f), menu);
    EXPECT_TRUE(f->isPaused()) << "the shift stays paused throughout";
    // Continue works again only because closing the tutorial cleared the flag that blocks the
    // menu's touches.
    press(menu, RQGameMenu::kContinueTag);
    EXPECT_EQ(menuOf(f), nullptr);
    EXPECT_FALSE(f->isPaused());
}

TEST_F(PauseMenuTest, AudioSwitchesAreStoredAtOnceAndHoldForTheNextMenu) {
    RQGameViewLayer* f = startShift();
    RQGameMenu* menu = openMenu(f);
    ASSERT_NE(menu, nullptr);
    // Taken before the press, because the on button is gone afterwards and the off button must
    // stand in exactly the same place.
    const gv::Vec2 musicAt = buttonAt(menu, RQGameMenu::kMusicOnTag);
    journalLines();

    press(menu, RQGameMenu::kMusicOnTag);
    EXPECT_EQ(menu->getChildByTag(RQGameMenu::kMusicOnTag), nullptr);
    ASSERT_NE(menu->getChildByTag(RQGameMenu::kMusicOffTag), nullptr);
    EXPECT_EQ(menu->getChildByTag(RQGameMenu::kMusicOffTag)->imageName(), "RQGameMenuNoMusic.png");
    EXPECT_EQ(buttonAt(menu, RQGameMenu::kMusicOffTag), musicAt);
    EXPECT_TRUE(contains(journalLines(), "music stop"));
    EXPECT_FALSE(storedOnDisk("hasMusic"));

    press(menu, RQGameMenu::kMusicOffTag);
    EXPECT_NE(menu->getChildByTag(RQGameMenu::kMusicOnTag), nullptr);
    EXPECT_TRUE(contains(journalLines(), "music bkMusic.mp3 loop"));
    EXPECT_TRUE(storedOnDisk("hasMusic"));

    press(menu, RQGameMenu::kEffectOnTag);
    EXPECT_NE(menu->getChildByTag(RQGameMenu::kEffectOffTag), nullptr);
    EXPECT_TRUE(contains(journalLines(), "effects stop all"));
    EXPECT_FALSE(storedOnDisk("hasEffect"));
    EXPECT_TRUE(f->isPaused()) << "a switch does not end the pause";

    // The next pause shows the switch as it was left.
    press(menu, RQGameMenu::kContinueTag);
    // Continuing removed the first menu, so the new one has to be looked up and the old pointer is
    // not used again.
    RQGameMenu* next = openMenu(f);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->getChildByTag(RQGameMenu::kEffectOffTag), nullptr);
    EXPECT_EQ(next->getChildByTag(RQGameMenu::kEffectOnTag), nullptr);
    press(next, RQGameMenu::kEffectOffTag);
    EXPECT_TRUE(storedOnDisk("hasEffect"));
}

TEST_F(PauseMenuTest, ReplayAndHomeReplaceTheSceneAndDestroyTheOldFloor) {
    struct Case {
        int tag;
        const char* sceneClass;
    };
    for (const Case c : {Case{RQGameMenu::kReplayTag, "RQGameViewLayer"}, Case{RQGameMenu::kHomeTag, "RQOpeningView"}}) {
        SCOPED_TRACE(c.sceneClass);
        RQGameViewLayer* f = startShift(1, 2);
        // Waits for a seated customer so that the floor is replaced in the middle of its work.
        ASSERT_TRUE(waitSeated(floortest::kLeftmost));
        RQGameMenu* menu = openMenu(f);
        ASSERT_NE(menu, nullptr);
        // This reference keeps the floor alive after its scene is gone, so its state can still be
        // read. A count of 1 later means that every other owner has let go.
        gv::RefPtr<RQGameViewLayer> old(f);  // watch it without keeping it in any scene
        press(menu, c.tag);
        env.frames(2);
        EXPECT_STREQ(env.scene()->getChildren().front()->className(), c.sceneClass);
        EXPECT_FALSE(old->isRunning());
        EXPECT_EQ(old->referenceCount(), 1u) << "nothing but this test holds the old floor";
        EXPECT_FALSE(old->isScheduled("gameUpdate"));
        const float elapsed = old->getElapsedTime();
        env.wait(5);
        EXPECT_FLOAT_EQ(old->getElapsedTime(), elapsed) << "no schedule of the old floor runs again";
        EXPECT_FALSE(old->getIsGameOver());
        // Only replay gives a new floor; after home this is null and the block is skipped.
        // Comparing addresses is sound because the old floor is still held, so its memory cannot
        // have been reused. Mode 1 and type 2 come from startShift(1, 2) and must survive the
        // replay.
        if (RQGameViewLayer* fresh = floor()) {
            EXPECT_NE(fresh, f);
            EXPECT_FALSE(fresh->isPaused());
            EXPECT_EQ(RQGameViewLayer::getMode(), 1);
            EXPECT_EQ(RQGameViewLayer::getType(), 2);
        }
    }
}

}  // namespace
