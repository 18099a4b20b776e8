// The player can leave the tutorial at any moment, by the return button or the back key: as a
// scene of its own it gives way to a new opening view; over the pause menu only the tutorial
// goes, and the menu over the still paused shift works again.
#include <algorithm>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQSteak.h"

namespace tutorialtest {
namespace {

enum class Way { kReturnButton, kBackKey };

struct Moment {
    const char* step;  // leave as soon as this step has begun
    Way way;
};

// A moment in every lesson, including the first frame and a customer walking out.
const Moment kMoments[] = {
    {"start", Way::kReturnButton},         {"start", Way::kBackKey},
    {"tapSteak", Way::kBackKey},           {"pressCoffee", Way::kReturnButton},
    {"offerChipsOver", Way::kBackKey},     {"pressHotDogStove", Way::kReturnButton},
    {"clearTheTable2", Way::kBackKey},     {"clearTheTable2", Way::kReturnButton},
};

std::string describe(const Moment& m) {
    return std::string(m.step) + (m.way == Way::kBackKey ? " by the back key" : " by the return button");
}

bool logged(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class LeavingTest : public TutorialTest {
protected:
    void leave(Way way) {
        gv::Log::instance().take();
        if (way == Way::kBackKey) {
            gv::Director::instance().backKey();
        } else {
            const gv::Vec2 p = returnButtonPoint();
            env.tap(p.x, p.y);
        }
        log = gv::Log::instance().take();
    }
    std::vector<std::string> log;
};

TEST_F(LeavingTest, FromTheOpeningViewEveryMomentLeadsToANewOpeningView) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(describe(m));
        openAsScene();
        ASSERT_TRUE(runUntilStep(m.step));
        leave(m.way);
        EXPECT_EQ(logged(log, "Android- KeyBackClicked!"), m.way == Way::kBackKey);
        env.frames(1);
        EXPECT_STREQ(sceneClass(), "RQOpeningView");
        EXPECT_EQ(tutorial(), nullptr);
        // Nothing of the script runs on: a while later the opening view is still there.
        env.wait(5);
        EXPECT_STREQ(sceneClass(), "RQOpeningView");
    }
}

TEST_F(LeavingTest, FromThePauseMenuOnlyTheTutorialGoesAndTheShiftStaysPaused) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(describe(m));
        RQGameViewLayer* shift = startShift();
        ASSERT_NE(shift, nullptr);
        env.wait(2);
        RQGameHelpView* view = openOverPauseMenu();
        ASSERT_NE(view, nullptr);
        RQGameMenu* menu = pauseMenu();
        EXPECT_TRUE(menu->getGoToHelp());
        EXPECT_EQ(view->getParent(), menu);
        EXPECT_EQ(view->getFormerViewTag(), 1);
        ASSERT_TRUE(runUntilStep(m.step));  // the tutorial plays while the shift is paused
        const float shiftTime = shift->getElapsedTime();

        leave(m.way);
        EXPECT_EQ(logged(log, "Android- KeyBackClicked!"), m.way == Way::kBackKey);
        EXPECT_EQ(tutorial(), nullptr);
        EXPECT_EQ(pauseMenu(), menu);
        EXPECT_FALSE(menu->getGoToHelp());
        env.wait(3);
        EXPECT_STREQ(sceneClass(), "RQGameViewLayer");
        EXPECT_TRUE(shift->isPaused());
        EXPECT_FLOAT_EQ(shift->getElapsedTime(), shiftTime);

        // The menu takes its buttons and the back key again: continue resumes the shift.
        if (m.way == Way::kBackKey) gv::Director::instance().backKey();
        else tapOn(menu->getChildByTag(RQGameMenu::kContinueTag));
        EXPECT_EQ(pauseMenu(), nullptr);
        EXPECT_FALSE(shift->isPaused());
        env.wait(2);
        EXPECT_GT(shift->getElapsedTime(), shiftTime);
    }
}

TEST_F(LeavingTest, PlayedToTheEndOverThePauseMenuItHandsTheMenuBack) {
    startShift();
    gv::RefPtr<RQGameHelpView> view(openOverPauseMenu());
    ASSERT_TRUE(view);
    RQGameMenu* menu = pauseMenu();
    for (int i = 0; i < 200 * 60 && tutorial(); ++i) env.frames(1);
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_STREQ(view->getStepName(), "helpOver");
    EXPECT_EQ(view->getGrillStation(), nullptr);  // the stations went first
    EXPECT_FALSE(menu->getGoToHelp());
    EXPECT_TRUE(floor()->isPaused());
    env.frames(1);
    EXPECT_STREQ(sceneClass(), "RQGameViewLayer");
}

TEST_F(LeavingTest, TheShiftsOwnGrillStationStaysTheSharedOneAcrossTheTutorial) {
    RQGameViewLayer* shift = startShift();
    ASSERT_NE(shift, nullptr);
    RQGameViewHamburgLayer* own = shift->getGrillStation();
    ASSERT_NE(own, nullptr);
    // A steak on the upper grill place, cooked long enough on its first side to be turned.
    const gv::Vec2 upper = own->convertToWorldSpace(own->getGrillPlacePosition(RQGameViewHamburgLayer::kUpperSteak));
    env.tap(upper.x, upper.y);
    ASSERT_NE(own->getFirstSteak(), nullptr);
    env.wait(9);
    gv::RefPtr<RQSteak> steak(own->getFirstSteak());
    const int selected = own->getHighLightType();
    ASSERT_EQ(selected, RQGameViewHamburgLayer::kUpperSteak);

    RQGameHelpView* view = openOverPauseMenu();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(runUntilStep("pressStove"));
    EXPECT_EQ(RQGameViewHamburgLayer::sharedHamburgLayer(), own);
    gv::Director::instance().backKey();
    ASSERT_EQ(tutorial(), nullptr);
    env.frames(1);  // the tutorial and its grill station are gone
    EXPECT_EQ(RQGameViewHamburgLayer::sharedHamburgLayer(), own);

    // The paused shift's steak is turned: the shift's station loses its selection.
    EXPECT_EQ(own->getHighLightType(), selected);
    steak->turnOver();
    EXPECT_EQ(own->getHighLightType(), 0);
    EXPECT_EQ(own->getHighLightSprite(), nullptr);
}

}  // namespace
}  // namespace tutorialtest
