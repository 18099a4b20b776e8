// The engine's own sine, cosine and tangent: the float nearest the true value, so the
// desktop and the page (whose C libraries round some angles apart) dump the same numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gv/Trig.h"

using gv::Trig;

namespace {

// The double library's value rounded once to float: within a double's last bit of the true
// value, so it is the nearest float unless the true value lies that close to a midpoint.
float nearest(double (*f)(double), float x) { return static_cast<float>(f(static_cast<double>(x))); }

}  // namespace

TEST(Trig, GivesTheNearestFloatOverTheAnglesTheGameTurnsThrough) {
    // Every quarter turn and its reduction, both signs, and the many turns of a node that
    // spins for long.
    for (float x = -4000.0f; x <= 4000.0f; x += 0.0137f) {
        ASSERT_EQ(Trig::sin(x), nearest(std::sin, x)) << "sin " << x;
        ASSERT_EQ(Trig::cos(x), nearest(std::cos, x)) << "cos " << x;
        ASSERT_EQ(Trig::tan(x), nearest(std::tan, x)) << "tan " << x;
    }
}

TEST(Trig, AnglesTheCLibraryRoundsTheWrongWay) {
    // A steak's flip passes these: the desktop's cosf gave 0.6883546 and -0.20791186, a last
    // bit off the nearest floats.
    struct Case {
        float radians, cos;
    } cases[] = {
        {0.811578095f, 0.68835455f},
        {1.78023601f, -0.20791185f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radians);
        EXPECT_EQ(Trig::cos(c.radians), c.cos);
        EXPECT_EQ(Trig::cos(c.radians), nearest(std::cos, c.radians));
    }
}

TEST(Trig, ExactAtTheRestAnglesAndNaNBeyondTheNumbers) {
    EXPECT_EQ(Trig::sin(0.0f), 0.0f);
    EXPECT_EQ(Trig::cos(0.0f), 1.0f);
    EXPECT_EQ(Trig::tan(0.0f), 0.0f);
    // An unturned node skips the trigonometry and takes these: either zero gives +0 and 1.
    for (float zero : {0.0f, -0.0f}) {
        EXPECT_FALSE(std::signbit(Trig::sin(zero)));
        EXPECT_FALSE(std::signbit(Trig::tan(zero)));
        EXPECT_EQ(Trig::cos(zero), 1.0f);
    }
    EXPECT_EQ(Trig::cos(std::numbers::pi_v<float>), -1.0f);
    EXPECT_TRUE(std::isnan(Trig::sin(INFINITY)));
    EXPECT_TRUE(std::isnan(Trig::cos(-INFINITY)));
    EXPECT_TRUE(std::isnan(Trig::tan(NAN)));
}
