// The shift as a whole: layout by mode, the dish cap and levels, lives, the clock, pausing.
#include "FloorFixture.h"

using floortest::FloorTest;
using floortest::kLeftmost;

namespace {

// Checks the rules of a whole shift by starting one in a given mode and difficulty and reading the
// layer's state back. Mode 0 gives three lives and no time bar, mode 1 a time bar of 180 ticks and
// no lives; type 0 to 2 sets the starting dish cap. Some tests let the clock run, others call the
// layer's counters directly to reach a level or the end quickly. Preferences and takings are set
// before startShift, because the shift picks them up as it starts.
std::vector<float> lifeXs(const RQGameViewLayer* f) {
    std::vector<float> xs;
    for (std::size_t i = 0; i < f->getLifeCount(); ++i) xs.push_back(f->getLifeSprite(i)->getPositionX());
    return xs;
}

// Looks at direct children only and wants the whole text to match, so "3" does not match "37".
bool labelShows(const gv::Node* parent, const std::string& text) {
    for (const gv::Node* n : parent->getChildren())
        if (std::string("Label") == n->className() && n->textValue() == text) return true;
    return false;
}

// Adds the node itself, then its descendants, parents before children. It appends to out without
// clearing it, and the pointers do not keep the nodes alive.
void collectTree(gv::Node* n, std::vector<gv::Node*>& out) {
    out.push_back(n);
    for (gv::Node* c : n->getChildren()) collectTree(c, out);
}

using FloorShiftTest = FloorTest;

TEST_F(FloorShiftTest, ContinuousModeShowsThreeLivesAndNoTimer) {
    RQGameViewLayer* f = startShift(0, 0);
    ASSERT_NE(f, nullptr);
    // Index 0 is the rightmost life, and each further one sits 50 to the left.
    EXPECT_EQ(lifeXs(f), (std::vector<float>{680, 630, 580}));
    for (std::size_t i = 0; i < f->getLifeCount(); ++i) EXPECT_FLOAT_EQ(f->getLifeSprite(i)->getPositionY(), 480 - 30);
    EXPECT_EQ(f->getTimerBar(), nullptr);
    EXPECT_EQ(f->getMaxOrderedDishes(), 1);
    EXPECT_EQ(f->getCurrentStation(), 2);
    EXPECT_TRUE(labelShows(f, "0")) << "first shift of the day";
    EXPECT_EQ(gv::HostBridge::instance().takeRecorded(), std::vector<int>{6});
}

TEST_F(FloorShiftTest, TimedHardShiftShowsAFullTimeBar) {
    RQGameViewLayer* f = startShift(1, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getLifeCount(), 0u);
    ASSERT_NE(f->getTimerBar(), nullptr);
    EXPECT_FLOAT_EQ(f->getTimerBar()->getPercentage(), 100);
    EXPECT_EQ(f->getTimerBar()->getPosition(), (gv::Vec2{600, 480 - 25}));
    EXPECT_EQ(f->getMaxOrderedDishes(), 5);
}

TEST_F(FloorShiftTest, MoneyLabelStartsFromTodaysTakings) {
    // Booked before the shift starts, so the label has to take its first value from the books.
    ledger.book(37);
    RQGameViewLayer* f = startShift();
    EXPECT_EQ(f->getMoney(), 37);
    EXPECT_TRUE(labelShows(f, "37"));
}

TEST_F(FloorShiftTest, DishCapByDifficultyGrowsEveryFifthServedCustomerUpToTwelve) {
    struct Case {
        int type, served, level, cap;
    };
    // Level is 1 + served / 5 in whole numbers, and the cap is 1 + 2 * type + (level - 1), at most
    // 12. Type 1 with 10 served gives level 3 and cap 5; type 2 with 40 served gives level 9 and
    // 13, cut to 12.
    const Case cases[] = {
        {0, 0, 1, 1},  {1, 0, 1, 3},  {2, 0, 1, 5},   {0, 4, 1, 1},   {0, 5, 2, 2},
        {1, 10, 3, 5}, {2, 35, 8, 12}, {2, 40, 9, 12}, {0, 55, 12, 12}, {0, 60, 13, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " served " << c.served);
        // A new shift for each case, so the served count starts from zero again.
        RQGameViewLayer* f = startShift(0, c.type);
        for (int i = 0; i < c.served; ++i) f->servedCustomerIncreased();
        EXPECT_EQ(f->getLevel(), c.level);
        EXPECT_EQ(f->getMaxOrderedDishes(), c.cap);
        EXPECT_TRUE(labelShows(f, std::to_string(c.level)));
    }
}

TEST_F(FloorShiftTest, EasyShiftHasOneCustomerWithOneDish) {
    RQGameViewLayer* f = startShift(0, 0);
    ASSERT_TRUE(waitSeated(kLeftmost));
    // Leaves time for a second customer to turn up, if one were going to.
    env.wait(2);
    EXPECT_EQ(f->getCustomerCount(), 1);
    EXPECT_EQ(f->getOrderedDishes(), 1);
    EXPECT_EQ(customerAt(kLeftmost)->getOrderCount(), 1);
    for (int t = 0; t < 3; ++t) EXPECT_TRUE(f->isTableFree(t));
}

TEST_F(FloorShiftTest, LivesGoFromTheLeftAndTheThirdEndsTheShift) {
    RQGameViewLayer* f = startShift(0, 0);
    journalLines();
    f->unservedCustomerIncreased();
    // 580, the leftmost, goes first, so the remaining lives keep their places.
    EXPECT_EQ(lifeXs(f), (std::vector<float>{680, 630}));
    f->unservedCustomerIncreased();
    EXPECT_EQ(lifeXs(f), (std::vector<float>{680}));
    EXPECT_FALSE(f->getIsGameOver());
    f->unservedCustomerIncreased();
    EXPECT_TRUE(lifeXs(f).empty());
    EXPECT_TRUE(f->getIsGameOver());
    EXPECT_TRUE(hasChildOfClass(f, "RQGameOver"));
    EXPECT_TRUE(f->isPaused());
    EXPECT_TRUE(contains(journalLines(), "music game_over.mp3 once"));
    // The shift goes into the high-score list once, with what it earned.
    EXPECT_EQ(gv::PreferenceStore::instance().getInt("userDataNum"), 1);
    // The end of the shift has saved already, so saving again must not add a second entry.
    f->saveUserData();
    EXPECT_EQ(gv::PreferenceStore::instance().getInt("userDataNum"), 1);

    const int customers = f->getCustomerCount();
    // The floor is paused by now, so the call is made by hand to show that the end of the shift
    // itself keeps customers out.
    f->updateCustomer();
    EXPECT_EQ(f->getCustomerCount(), customers) << "no customer after the end";
}

TEST_F(FloorShiftTest, TimedShiftEndsAfter180LoopTicksWithoutTakingLives) {
    RQGameViewLayer* f = startShift(1, 0);
    ASSERT_TRUE(advanceUntil([&] { return f->getElapsedTime() >= 179; }, 200));
    EXPECT_FALSE(f->getIsGameOver());
    EXPECT_GE(f->getUnservedCount(), 1) << "customers walked out meanwhile";
    // Each tick takes 100 / 180 off the bar, which leaves about 0.56 percent at tick 179.
    EXPECT_NEAR(f->getTimerBar()->getPercentage(), 100 - 179 * 100.0 / 180, 1e-3);
    ASSERT_TRUE(advanceUntil([&] { return f->getElapsedTime() >= 180; }, 2));
    EXPECT_TRUE(f->getIsGameOver());
    EXPECT_NEAR(f->getTimerBar()->getPercentage(), 0, 1e-3);
    EXPECT_TRUE(hasChildOfClass(f, "RQGameOver"));
    EXPECT_FALSE(f->isScheduled("gameUpdate"));
    // With the game loop unscheduled, more time must not push the clock past 180.
    env.wait(5);
    EXPECT_FLOAT_EQ(f->getElapsedTime(), 180);
}

TEST_F(FloorShiftTest, PauseFreezesEverythingBelowTheFloorAndResumeGoesOn) {
    RQGameViewLayer* f = startShift(0, 0);
    ASSERT_TRUE(waitSeated(kLeftmost));
    // Lets the clock, the waiting time and the animation get under way, so that a freeze can be
    // told from a start at zero.
    env.wait(3.2);
    RQCustomer* c = customerAt(kLeftmost);
    const float elapsed = f->getElapsedTime();
    const float waited = c->getWaitedTime();
    const int frame = c->getFrameIndex();

    f->gamePause();
    // Collected after the pause and used again after the resume, so both checks cover the same
    // nodes.
    std::vector<gv::Node*> tree;
    collectTree(f, tree);
    for (gv::Node* n : tree) EXPECT_TRUE(n->isPaused()) << n->className() << " tag " << n->getTag();
    env.wait(30);
    EXPECT_FLOAT_EQ(f->getElapsedTime(), elapsed);
    EXPECT_FLOAT_EQ(c->getWaitedTime(), waited);
    EXPECT_EQ(c->getFrameIndex(), frame);

    f->gameContinue();
    for (gv::Node* n : tree) EXPECT_FALSE(n->isPaused()) << n->className() << " tag " << n->getTag();
    // Just over a second, enough for one more tick of both clocks.
    env.wait(1.01);
    EXPECT_FLOAT_EQ(f->getElapsedTime(), elapsed + 1);
    EXPECT_FLOAT_EQ(c->getWaitedTime(), waited + 1);
}

// The file's copy of the cash may lag behind the books during play, but not once the player
// opens the pause menu (from where the game may be left) or the shift's earnings sheet shows.
TEST_F(FloorShiftTest, TheFileCopyOfTheCashIsWholeAtAPauseAndAtTheShiftsEnd) {
    // Each entry pairs a name for the failure message with the action that has to bring the file
    // up to date.
    const std::pair<const char*, std::function<void(RQGameViewLayer*)>> moments[] = {
        {"pause menu", [](RQGameViewLayer* f) { f->settingMenuCallback(0); }},
        {"shift's end", [](RQGameViewLayer* f) { f->gameOver(); }}};
    for (const auto& [what, moment] : moments) {
        SCOPED_TRACE(what);
        RQGameViewLayer* f = startShift(1, 0);
        ASSERT_NE(f, nullptr);
        f->saveUserDataToDataBase(41);
        moment(f);
        std::ifstream in(env.dataDir + "/preferences.json");
        // With exceptions off, a broken or absent file parses to a discarded value, which fails
        // the next check instead of throwing.
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(file.is_object());
        // The default of -1 stands in for an absent key, and its type makes the value read as a
        // 64-bit number.
        EXPECT_EQ(file.value("totalMoney", -1LL), floortest::booksOnDisk(env.dataDir).totalMoney);
    }
}

TEST_F(FloorShiftTest, StartJinglePlaysOnlyWithEffectsOn) {
    // Set before the shift starts, since the jingle is chosen at that moment.
    gv::PreferenceStore::instance().setBool("hasEffect", false);
    RQGameViewLayer* quiet = startShift();
    EXPECT_FALSE(contains(journalLines(), "gameStart.mp3"));
    EXPECT_FALSE(quiet->isScheduled("changeBackgroundMusic"));

    gv::PreferenceStore::instance().setBool("hasEffect", true);
    RQGameViewLayer* f = startShift();
    EXPECT_TRUE(contains(journalLines(), "music gameStart.mp3 once"));
    // Long enough for the jingle to give way to the looping music; the change is scheduled once
    // and is then gone.
    env.wait(11.05);
    EXPECT_TRUE(contains(journalLines(), "music bkMusic.mp3 loop"));
    EXPECT_FALSE(f->isScheduled("changeBackgroundMusic"));
}

}  // namespace
