/*
 * Checks which part of a picture a progress timer shows, as a bar or as a radial sweep. Each case
 * makes a new timer, draws it at a known place and probes points on both sides of the expected
 * border. Two further tests count lit pixels, which catches a wrong area that the probes could
 * miss.
 */
#include "RenderFixture.h"

namespace gvtest {
namespace {

// A 100 x 100 white picture shown through a progress timer centred at (400, 240): the
// picture covers design x 350..450, y 190..290.
class ProgressTimerTest : public RenderTest {
protected:
    gv::ProgressTimer* timer() {
        writeSolid("white.png", 100, 100, 0xffffffff);
        gv::ProgressTimer* t = gv::ProgressTimer::create(gv::Sprite::create("white.png"));
        t->setPosition(400, 240);
        return t;
    }
    // Lit or not, at a point given in the picture's own fractions (0..1, y up).
    bool litAt(float fx, float fy) const { return !(at(350 + fx * 100, 190 + fy * 100) == kBlackPixel); }
};

TEST_F(ProgressTimerTest, TakesItsSpritesSizeAndPicture) {
    gv::ProgressTimer* t = timer();
    EXPECT_EQ(t->getContentSize(), gv::Size(100, 100));
    EXPECT_EQ(t->imageName(), "white.png");
    EXPECT_EQ(gv::ProgressTimer::create(nullptr), nullptr);
}

// Points in lit must show the picture and points in dark must stay black. They keep a little away
// from the border, so smoothing there cannot decide a case.
struct BarCase {
    const char* name;
    gv::Vec2 midpoint, rate;
    float percent;
    std::vector<gv::Vec2> lit, dark;  // picture fractions
};

TEST_F(ProgressTimerTest, BarShowsTheShareGrowingFromItsMidpoint) {
    // The midpoint is where the bar starts and the rate says along which axes it grows. A quarter
    // from the right covers 0.75 to 1, so 0.8 is lit and 0.7 is dark. Half from the middle covers
    // 0.25 to 0.75. With both axes at half, only the lower left quarter shows. At 250 percent the
    // probe at 1.05 lies 5 points past the right edge and must stay dark.
    const BarCase cases[] = {
        {"left to right, half", {0, 0}, {1, 0}, 50, {{0.1f, 0.5f}, {0.45f, 0.9f}}, {{0.55f, 0.5f}, {0.9f, 0.1f}}},
        {"right to left, quarter", {1, 0}, {1, 0}, 25, {{0.8f, 0.5f}}, {{0.7f, 0.5f}, {0.1f, 0.5f}}},
        {"bottom to top, half", {0, 0}, {0, 1}, 50, {{0.5f, 0.1f}, {0.9f, 0.45f}}, {{0.5f, 0.55f}, {0.1f, 0.9f}}},
        {"from the middle outwards", {0.5f, 0.5f}, {1, 0}, 50, {{0.3f, 0.5f}, {0.7f, 0.5f}}, {{0.2f, 0.5f}, {0.8f, 0.5f}}},
        {"both axes", {0, 0}, {1, 1}, 50, {{0.4f, 0.4f}}, {{0.6f, 0.4f}, {0.4f, 0.6f}}},
        {"nothing at zero", {0, 0}, {1, 0}, 0, {}, {{0.01f, 0.5f}, {0.5f, 0.5f}}},
        {"all at a hundred", {0, 0}, {1, 0}, 100, {{0.01f, 0.5f}, {0.99f, 0.5f}}, {}},
        {"above a hundred draws the whole", {0, 0}, {1, 0}, 250, {{0.99f, 0.5f}}, {{1.05f, 0.5f}}},
        {"below zero draws nothing", {0, 0}, {1, 0}, -20, {}, {{0.01f, 0.5f}}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        gv::ProgressTimer* t = timer();
        t->setType(gv::ProgressTimer::Type::Bar);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        show(t);
        draw();
        for (gv::Vec2 p : c.lit) EXPECT_TRUE(litAt(p.x, p.y)) << p.x << "," << p.y;
        for (gv::Vec2 p : c.dark) EXPECT_FALSE(litAt(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(ProgressTimerTest, HalfABarCoversHalfThePicture) {
    gv::ProgressTimer* t = timer();
    t->setType(gv::ProgressTimer::Type::Bar);
    t->setMidpoint({0, 0});
    t->setBarChangeRate({1, 0});
    t->setPercentage(50);
    show(t);
    draw();
    // Half of the 100 x 100 picture is 5000 pixels, and the slack of 150 is one and a half
    // columns.
    EXPECT_NEAR(litPixels(), 50 * 100, 150);
}

struct RadialCase {
    float percent;
    std::vector<gv::Vec2> lit, dark;
};

TEST_F(ProgressTimerTest, RadialGrowsClockwiseFromTwelve) {
    // Each percent is 3.6 degrees from the top. At 12.5 the sweep ends at 45 degrees: (0.55, 0.9)
    // lies about 7 degrees round and is lit, (0.9, 0.6) lies at about 76 and is dark. At 75 only
    // the upper left quarter is missing.
    const RadialCase cases[] = {
        {12.5f, {{0.55f, 0.9f}}, {{0.9f, 0.6f}, {0.45f, 0.9f}, {0.5f, 0.1f}}},
        {25, {{0.6f, 0.6f}, {0.9f, 0.9f}}, {{0.9f, 0.4f}, {0.4f, 0.6f}}},
        {50, {{0.9f, 0.9f}, {0.9f, 0.1f}, {0.6f, 0.4f}}, {{0.4f, 0.4f}, {0.1f, 0.9f}}},
        {75, {{0.9f, 0.1f}, {0.1f, 0.1f}}, {{0.1f, 0.9f}, {0.4f, 0.6f}}},
        {100, {{0.1f, 0.9f}, {0.9f, 0.1f}, {0.45f, 0.9f}}, {}},
        {0, {}, {{0.9f, 0.9f}, {0.6f, 0.9f}}},
    };
    for (const RadialCase& c : cases) {
        SCOPED_TRACE(c.percent);
        gv::ProgressTimer* t = timer();
        t->setType(gv::ProgressTimer::Type::Radial);
        t->setPercentage(c.percent);
        show(t);
        draw();
        for (gv::Vec2 p : c.lit) EXPECT_TRUE(litAt(p.x, p.y)) << p.x << "," << p.y;
        for (gv::Vec2 p : c.dark) EXPECT_FALSE(litAt(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(ProgressTimerTest, RadialQuarterCoversAQuarter) {
    gv::ProgressTimer* t = timer();
    t->setPercentage(25);
    show(t);
    draw();
    // A quarter of the picture is a square of 50 x 50, or 2500 pixels, with the slack left for its
    // two cut edges.
    EXPECT_NEAR(litPixels(), 50 * 50, 150);
}

}  // namespace
}  // namespace gvtest
