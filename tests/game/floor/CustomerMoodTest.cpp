// A waiting customer's mood timeline, anger, wrong-dish reaction and leaving unserved.
#include <cstdio>

#include "FloorFixture.h"

using floortest::FloorTest;
using floortest::kLeftmost;

namespace {

// Puts kind and frame side by side with no separator: kind 1 with frame 5 gives
// "RQGameViewCustomer15.png".
std::string portraitPicture(int kind, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "RQGameViewCustomer%d%d.png", kind, frame);
    return name;
}

class CustomerMoodTest : public FloorTest {
protected:
    // EXPECT is used because GoogleTest's ASSERT macros return without a value and so cannot stand
    // in a function that returns a pointer. Callers check for null themselves.
    RQCustomer* seatedCustomer() {
        startShift(0, 0);
        EXPECT_TRUE(waitSeated(kLeftmost));
        return customerAt(kLeftmost);
    }
    // A failed ASSERT here leaves only this helper, and the calling test runs on. The 200 bounds
    // the wait, so a customer whose clock stands still cannot hang the suite.
    void waitUntilWaited(RQCustomer* c, float seconds) {
        ASSERT_TRUE(advanceUntil([&] { return c->getWaitedTime() >= seconds; }, 200)) << seconds;
    }
};

TEST_F(CustomerMoodTest, TimelineFramesAndAnger) {
    RQCustomer* c = seatedCustomer();
    ASSERT_NE(c, nullptr);
    // While arriving, the frame number and the picture differ: the frame is 0 but face 5 is shown.
    // From the first moment in the table below the two agree.
    EXPECT_EQ(c->getCurrentFrame(), 0);
    EXPECT_EQ(c->getPortrait()->imageName(), portraitPicture(c->getKind(), 5)) << "arriving face";

    struct Moment {
        float waited;
        int frame;
        bool angry;
    };
    // The times must rise, because the test walks one customer forward and cannot go back. Frame 9
    // appears at 56 s and stays; at 60 s the anger changes while the face does not.
    const Moment moments[] = {
        {0.5f, 2, false},  {1.0f, 1, false},  {5.0f, 3, false},  {8.5f, 4, false},  {27.0f, 6, false},
        {28.0f, 7, false}, {32.0f, 3, false}, {35.0f, 7, false}, {56.0f, 9, false}, {59.5f, 9, false},
        {60.0f, 9, true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.waited);
        waitUntilWaited(c, m.waited);
        // The helper stops at the first time that is not below the target, so equality shows that
        // the waiting clock lands on each of these moments exactly.
        EXPECT_FLOAT_EQ(c->getWaitedTime(), m.waited);
        EXPECT_EQ(c->getCurrentFrame(), m.frame);
        EXPECT_EQ(c->getPortrait()->imageName(), portraitPicture(c->getKind(), m.frame));
        EXPECT_EQ(c->getIsAngry(), m.angry);
        // Compares two truth values, so it also fails when a customer who is not angry is tinted
        // red.
        EXPECT_EQ(c->getPortrait()->getColor() == gv::kRed, m.angry);
    }
    EXPECT_GT(c->getPortrait()->numberOfRunningActions(), 0u) << "angry customers shake";
}

TEST_F(CustomerMoodTest, UnservedCustomerLeavesAtNinetySecondsAndCostsALife) {
    RQCustomer* c = seatedCustomer();
    ASSERT_NE(c, nullptr);
    // Keeps the customer alive after the floor has let it go; the checks at the end still use the
    // pointer.
    gv::RefPtr<RQCustomer> hold(c);
    waitUntilWaited(c, 59.5f);
    // Reading the journal empties it. Doing so at 59.5 s means the "Angry" found next was played
    // at the 60 s mark.
    journalLines();
    waitUntilWaited(c, 60.0f);
    EXPECT_TRUE(contains(journalLines(), "Angry")) << "angry sound at 60 s";
    waitUntilWaited(c, 64.0f);
    env.frames(1);
    EXPECT_TRUE(contains(journalLines(), "Angry")) << "repeated every 4 s";

    // Half a second before the limit nothing has been charged yet, which pins the loss to the 90 s
    // mark.
    waitUntilWaited(c, 89.5f);
    EXPECT_FALSE(floor()->isCustomerGone(kLeftmost));
    EXPECT_EQ(floor()->getUnservedCount(), 0);
    waitUntilWaited(c, 90.0f);
    EXPECT_TRUE(floor()->isCustomerGone(kLeftmost));
    EXPECT_EQ(floor()->getUnservedCount(), 1);
    EXPECT_EQ(floor()->getLifeCount(), 2u);
    EXPECT_TRUE(contains(journalLines(), "effect stop #")) << "the angry sound stops as it leaves";
    EXPECT_EQ(floor()->getCustomerCount(), 0);
    EXPECT_EQ(floor()->getOrderedDishes(), 0);

    // The seat counts as gone at 90 s, but the figure is still attached to its parent while it
    // walks out; the limit of 1.2 leaves a little room over that second.
    ASSERT_TRUE(advanceUntil([&] { return c->getParent() == nullptr; }, 1.2)) << "walks out in 1 s";
    // No money was left, so the table takes the next customer at once.
    ASSERT_NE(customerAt(kLeftmost), nullptr);
    // Comparing addresses is sound because the old customer is still held, so its memory cannot
    // have been reused for the new one.
    EXPECT_NE(customerAt(kLeftmost), c);
    EXPECT_EQ(floor()->getCustomerCount(), 1);
}

TEST_F(CustomerMoodTest, WrongDishHoldsTheTimelineThenRestoresTheFace) {
    RQCustomer* c = seatedCustomer();
    ASSERT_NE(c, nullptr);
    // Two seconds lies between the frame changes seen at 1 s and 5 s. Both the frame and the index
    // into the timeline are noted, since a face may return at several points and would not prove
    // the position.
    waitUntilWaited(c, 2.0f);
    const int frameBefore = c->getCurrentFrame();
    const int indexBefore = c->getFrameIndex();
    c->giveTheWrongFood();
    EXPECT_TRUE(c->getIsWrongFoodShown());
    // The two waits bracket the end of the reaction: at 0.6 s it is still showing, and at 1.05 s
    // it is over and the earlier face is back.
    env.wait(0.6);
    EXPECT_EQ(c->getFrameIndex(), indexBefore) << "timeline held";
    EXPECT_EQ(c->getPortrait()->imageName(), portraitPicture(c->getKind(), 10)) << "first reaction frame again";
    env.wait(0.45);
    EXPECT_FALSE(c->getIsWrongFoodShown());
    EXPECT_EQ(c->getCurrentFrame(), frameBefore);
    EXPECT_EQ(c->getPortrait()->imageName(), portraitPicture(c->getKind(), frameBefore));
    const float resumedAt = c->getWaitedTime();
    ASSERT_TRUE(advanceUntil([&] { return c->getFrameIndex() != indexBefore; }, 2));
    EXPECT_LE(c->getWaitedTime() - resumedAt, 0.5f) << "the timeline goes on after the reaction";
}

}  // namespace
