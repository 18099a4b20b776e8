// A steak on the grill: both sides' timelines, burning, the swipe that turns it, taking it
// off the heat, and cooking on while the station is hidden.
#include "GrillFixture.h"

namespace grilltest {
namespace {

// Cooking is counted in whole seconds, so the tests first line up with the frame of a count and
// then advance in exact frames. That lets them check a change on its very frame and also one frame
// earlier.
class SteakTest : public StationTest {
protected:
    // Lands a steak on the upper place and advances to the frame its first second is counted,
    // so the test can count whole seconds from there.
    RQSteak* steakAtOneSecond() {
        RQSteak* steak = grillSteak(H::kUpperSteak);
        EXPECT_TRUE(advanceUntil([steak] { return steak->getFirstSideTime() == 1; }, 2));
        return steak;
    }
    // Counts from the current frame, so after steakAtOneSecond a call with n leaves the first side
    // at 1 + n, until it burns at 16.
    void seconds(unsigned n) { env.frames(n * kFramesPerSecond); }
    static int labels(const RQSteak* steak) { return childrenOfClass(steak, "Label"); }
    // The drag starts at the picture's position, and its default 20 points are well past the 5 a
    // turn needs, so a refusal must come from the steak's state.
    void turn(RQSteak* steak, gv::Vec2 by = {20, 0}) { swipe(steak->getPortrait()->getPosition(), by); }
};

TEST_F(SteakTest, FirstSideIsDoneAtEightAndBurntAtSixteenSecondsToTheFrame) {
    RQSteak* steak = steakAtOneSecond();
    ASSERT_NE(steak->getRipeBar(), nullptr);
    // The ripe bar drains over eight seconds: one second gone leaves 7/8, or 87.5, and seven gone
    // leave 1/8, or 12.5.
    EXPECT_FLOAT_EQ(steak->getRipeBar()->getPercentage(), 87.5f);
    seconds(6);
    EXPECT_EQ(steak->getFirstSideTime(), 7);
    EXPECT_FLOAT_EQ(steak->getRipeBar()->getPercentage(), 12.5f);
    EXPECT_EQ(steak->getPictureName(), "RQSteak1.png");

    // 59 frames stop just short of the eighth count; the single frame after them must bring the
    // new picture and swap the bars together.
    env.frames(kFramesPerSecond - 1);
    EXPECT_EQ(steak->getPictureName(), "RQSteak1.png") << "one frame before 8 s";
    env.frames(1);
    EXPECT_EQ(steak->getFirstSideTime(), 8);
    EXPECT_EQ(steak->getPictureName(), "RQSteak2.png");
    EXPECT_EQ(steak->getRipeBar(), nullptr);
    ASSERT_NE(steak->getBurnBar(), nullptr);
    EXPECT_FLOAT_EQ(steak->getBurnBar()->getPercentage(), 100);
    EXPECT_EQ(steak->getBurnBar()->getPosition(), steak->getPortrait()->getPosition() + gv::Vec2(0, -40));
    EXPECT_EQ(steak->toastDegree(), RQSteak::kNotDone) << "an unturned steak is never done";

    seconds(7);
    // The burn bar starts full at 8 s and drains over the next eight, so at 15 s one eighth is
    // left.
    EXPECT_FLOAT_EQ(steak->getBurnBar()->getPercentage(), 12.5f);
    EXPECT_EQ(labels(steak), 0);
    env.frames(kFramesPerSecond - 1);
    EXPECT_EQ(labels(steak), 0) << "one frame before 16 s";
    env.frames(1);
    EXPECT_EQ(steak->getFirstSideTime(), 16);
    EXPECT_EQ(steak->getPictureName(), "RQSteak3.png");
    ASSERT_NE(steak->getBurnedSign(), nullptr);
    EXPECT_EQ(steak->getBurnedSign()->getString(), "OVER");
    EXPECT_EQ(steak->getBurnBar(), nullptr);
    EXPECT_EQ(steak->getProgressBk(), nullptr);
    EXPECT_EQ(steak->toastDegree(), RQSteak::kBurnt);

    seconds(20);
    EXPECT_EQ(steak->getFirstSideTime(), 16) << "a burnt side stops counting";
    EXPECT_EQ(labels(steak), 1);
}

TEST_F(SteakTest, SizzlePlaysOnLandingAndEveryFourSecondsOnlyWithEffectsOn) {
    RQSteak* steak = grillSteak(H::kUpperSteak);
    // The extra 0.1 s puts the sizzle due at 8 s safely inside the wait, while the next one is not
    // due until 12 s.
    env.wait(8.1);
    EXPECT_EQ(countOf(effectsIn(gv::Audio::instance().takeJournal()), "jianpa.mp3"), 3);  // 0, 4, 8 s
    EXPECT_NE(steak->getSizzleEffectId(), 0u);

    gv::PreferenceStore::instance().setBool("hasEffect", false);
    // These eight seconds span the sizzles due at 12 and 16 s. The second steak below then covers
    // the landing sound with effects off.
    env.wait(8);
    EXPECT_EQ(countOf(effectsIn(gv::Audio::instance().takeJournal()), "jianpa.mp3"), 0);
    grillSteak(H::kLowerSteak);
    env.wait(1);
    EXPECT_EQ(countOf(effectsIn(gv::Audio::instance().takeJournal()), "jianpa.mp3"), 0);
}

// secondsOnGrill must be at least 1: the loop subtracts the second already counted, and an
// unsigned 0 would wrap round.
struct SwipeCase {
    const char* name;
    unsigned secondsOnGrill;
    gv::Vec2 drag;
    bool turns;
};

TEST_F(SteakTest, SwipeTurnsOnlyPastFivePointsAndAfterEightSeconds) {
    // The limit applies to the straight length of the drag, not to each axis: {3, 4} measures
    // exactly 5 and is refused, as {5, 0} is. Direction does not matter, as the upward drag shows.
    const SwipeCase cases[] = {
        {"exactly 5 points", 8, {5, 0}, false},
        {"5 points on a slant", 8, {3, 4}, false},
        {"5.1 points", 8, {5.1f, 0}, true},
        {"long drag at 7 s", 7, {40, 0}, false},
        {"long drag at 15 s", 15, {0, -40}, true},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A steak turns only once and its time runs on, so each row needs a new one.
        freshStation();
        RQSteak* steak = steakAtOneSecond();
        seconds(c.secondsOnGrill - 1);
        ASSERT_EQ(steak->getFirstSideTime(), static_cast<float>(c.secondsOnGrill));
        turn(steak, c.drag);
        EXPECT_EQ(steak->getIsSecondSide(), c.turns);
        EXPECT_EQ(steak->getIsTurnOverNow(), c.turns);
    }
}

TEST_F(SteakTest, SwipeMustStartOnThePicture) {
    gv::Director::instance().setTouchSlop(0);  // the picture's own edge: no slop to forgive a miss
    RQSteak* steak = steakAtOneSecond();
    seconds(8);
    const gv::Vec2 p = steak->getPortrait()->getPosition();
    const float halfWidth = steak->getPortrait()->getContentSize().width / 2;
    // Both swipes are the same 40 point drag at 9 s, starting 2 points outside and then 2 points
    // inside the right edge, so only the starting point can decide the result.
    swipe(p + gv::Vec2(halfWidth + 2, 0), {40, 0});
    EXPECT_FALSE(steak->getIsSecondSide());
    swipe(p + gv::Vec2(halfWidth - 2, 0), {40, 0});
    EXPECT_TRUE(steak->getIsSecondSide());
}

TEST_F(SteakTest, TurnedSteakCooksItsSecondSideToDoneAndThenBurns) {
    RQSteak* steak = steakAtOneSecond();
    seconds(9);  // 10 s on the first side
    ASSERT_EQ(station->getHighLightType(), H::kUpperSteak);
    // Emptied here so that the stop found below comes from the flip and not from anything earlier.
    gv::Audio::instance().takeJournal();
    turn(steak);

    EXPECT_EQ(station->getHighLightType(), H::kNothing) << "a flip clears the station's selection";
    EXPECT_EQ(station->getHighLightSprite(), nullptr);
    EXPECT_EQ(steak->getPictureName(), "RQSteak4.png");
    EXPECT_FALSE(steak->getIsActionDown());
    EXPECT_TRUE(contains(gv::Audio::instance().takeJournal(), "effect stop #"));

    // The flip lasts two seconds, 120 frames: it is still running after 119 and over on the next.
    env.frames(2 * kFramesPerSecond - 1);
    EXPECT_TRUE(steak->getIsTurnOverNow());
    env.frames(1);
    EXPECT_FALSE(steak->getIsTurnOverNow());
    EXPECT_TRUE(steak->getIsActionDown());
    ASSERT_NE(steak->getRipeBar(), nullptr);
    EXPECT_FLOAT_EQ(steak->getRipeBar()->getPercentage(), 100);
    EXPECT_EQ(steak->getBurnBar(), nullptr) << "the first side's burn bar went with the flip";
    EXPECT_EQ(countOf(effectsIn(gv::Audio::instance().takeJournal()), "jianpa.mp3"), 1);

    // Waiting for the count itself lines the test up with the second side's own seconds, so eight
    // more end exactly on 16.
    ASSERT_TRUE(advanceUntil([steak] { return steak->getSecondSideTime() == 8; }, 9));
    EXPECT_EQ(steak->getFirstSideTime(), 10) << "the first side stops counting once turned";
    EXPECT_EQ(steak->getPictureName(), "RQSteak5.png");
    EXPECT_EQ(steak->toastDegree(), RQSteak::kDone);

    seconds(8);
    EXPECT_EQ(steak->getSecondSideTime(), 16);
    EXPECT_EQ(steak->getPictureName(), "RQSteak6.png");
    EXPECT_EQ(steak->toastDegree(), RQSteak::kBurnt);
    EXPECT_EQ(labels(steak), 1);

    // Only one flip per steak.
    turn(steak);
    // getIsSecondSide stays true after the first flip and would prove nothing here, so the check
    // is that no new flip is running.
    EXPECT_FALSE(steak->getIsTurnOverNow());
}

TEST_F(SteakTest, BurntFirstSideMayBeTurnedAndKeepsItsOneSign) {
    RQSteak* steak = steakAtOneSecond();
    seconds(17);
    // 18 s have passed since landing, but the count was held at 16 when the side burnt.
    ASSERT_EQ(steak->getFirstSideTime(), 16);
    turn(steak);
    EXPECT_EQ(steak->getPictureName(), "RQSteak7.png");
    env.wait(2);
    ASSERT_TRUE(advanceUntil([steak] { return steak->getSecondSideTime() == 8; }, 9));
    EXPECT_EQ(steak->getPictureName(), "RQSteak8.png");
    // Eight seconds on the second side would make a steak done, but a burnt first side outweighs
    // that. It also has its own pictures, 7 to 9 instead of 4 to 6.
    EXPECT_EQ(steak->toastDegree(), RQSteak::kBurnt);
    seconds(8);
    EXPECT_EQ(steak->getPictureName(), "RQSteak9.png");
    EXPECT_EQ(labels(steak), 1);
}

TEST_F(SteakTest, StopToastKeepsTheTimesAndEndsCookingAndSizzle) {
    struct Case {
        const char* name;
        unsigned seconds;
        int degree;
    };
    const Case cases[] = {{"raw", 3, RQSteak::kNotDone}, {"exactly 8 s, unturned", 8, RQSteak::kNotDone},
                          {"burnt", 20, RQSteak::kBurnt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStation();
        RQSteak* steak = steakAtOneSecond();
        seconds(c.seconds - 1);
        // Read from the steak rather than taken from the row, because the 20 s row has stopped at
        // 16.
        const float before = steak->getFirstSideTime();
        gv::Audio::instance().takeJournal();
        steak->stopToast();
        EXPECT_EQ(steak->getBurnedSign(), nullptr);
        EXPECT_EQ(steak->getProgressBk(), nullptr);
        EXPECT_EQ(steak->getRipeBar(), nullptr);
        EXPECT_EQ(steak->getBurnBar(), nullptr);
        EXPECT_EQ(labels(steak), 0);
        EXPECT_TRUE(contains(gv::Audio::instance().takeJournal(), "effect stop #"));
        // Ten seconds would include at least two sizzles and several counts if anything were still
        // running. The degree must also survive the removal of the sign, since it follows from the
        // kept times.
        seconds(10);
        EXPECT_EQ(steak->getFirstSideTime(), before);
        EXPECT_EQ(steak->toastDegree(), c.degree);
        EXPECT_EQ(countOf(effectsIn(gv::Audio::instance().takeJournal()), "jianpa.mp3"), 0);
    }
}

TEST_F(SteakTest, StopToastIsIgnoredWhileTheSteakMovesOrFlips) {
    tapGrill(H::kUpperSteak);  // unselects the steak container
    tapItem(H::kSteakContainer);
    tapGrill(H::kUpperSteak);
    RQSteak* steak = station->getFirstSteak();
    // The steak is placed by separate taps to catch it while it is still on its way to the grill.
    ASSERT_FALSE(steak->getIsActionDown());
    steak->stopToast();
    // Reaching 9 shows that the early stopToast did not end the cooking, and it is late enough for
    // the turn to be accepted.
    ASSERT_TRUE(advanceUntil([steak] { return steak->getFirstSideTime() == 9; }, 10));
    turn(steak);
    steak->stopToast();
    // Half a second longer than the flip, so its end and the start of the second side are both
    // past.
    env.wait(2.5);
    EXPECT_NE(steak->getRipeBar(), nullptr) << "the flip ended as usual";
    EXPECT_TRUE(steak->getIsActionDown());
}

TEST_F(SteakTest, HiddenStationKeepsBothSteaksCookingAndIgnoresTheirSwipes) {
    RQSteak* upper = grillSteak(H::kUpperSteak);
    RQSteak* lower = grillSteak(H::kLowerSteak);
    station->setIsRunInBackground(true);
    EXPECT_TRUE(upper->getIsRunInBackground());
    EXPECT_TRUE(lower->getIsRunInBackground());
    // Both steaks are now beyond the eight seconds a turn needs, so only the hidden station can be
    // the reason the swipes fail.
    env.wait(9);
    turn(upper);
    turn(lower);
    EXPECT_FALSE(upper->getIsSecondSide());
    EXPECT_FALSE(lower->getIsSecondSide());
    // 18 s hidden in all, past the 16 at which a side burns.
    env.wait(9);
    EXPECT_EQ(upper->getPictureName(), "RQSteak3.png");
    EXPECT_EQ(lower->getPictureName(), "RQSteak3.png");

    station->setIsRunInBackground(false);
    // The same swipe that was ignored before now works, and on a burnt side.
    turn(upper);
    EXPECT_TRUE(upper->getIsSecondSide());
}

}  // namespace
}  // namespace grilltest
