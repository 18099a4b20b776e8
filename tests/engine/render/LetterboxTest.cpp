// The game's place in a window of any size: its shape kept, centred on whole pixels, and window
// points mapped to design points only on the game.
#include <gtest/gtest.h>

#include "backends/sdl/SdlWindowLetterbox.h"

namespace {

using Box = gv::SdlWindowLetterbox;

struct PlaceCase {
    int width, height;
    Box::PixelRect game;
    int wholeScale;
};

TEST(Letterbox, KeepsTheGameShapeCentredOnWholePixels) {
    const PlaceCase cases[] = {
        {800, 480, {0, 0, 800, 480}, 1},
        {1600, 960, {0, 0, 1600, 960}, 2},
        {2400, 1440, {0, 0, 2400, 1440}, 3},
        {1200, 720, {0, 0, 1200, 720}, 0},
        {1000, 480, {100, 0, 800, 480}, 1},     // bands left and right
        {800, 700, {0, 110, 800, 480}, 1},      // bands above and below
        {801, 480, {0, 0, 800, 480}, 1},        // an odd pixel goes to the band on the right
        {1920, 1080, {60, 0, 1800, 1080}, 0},   // as large as fits, not only whole multiples
        {333, 200, {0, 0, 333, 200}, 0},        // 199.8 rounds to 200
        {0, 480, {0, 0, 0, 0}, 0},
    };
    for (const PlaceCase& c : cases) {
        const Box box({800, 480}, c.width, c.height);
        EXPECT_EQ(box.game(), c.game) << c.width << " x " << c.height;
        EXPECT_EQ(box.wholeScale(), c.wholeScale) << c.width << " x " << c.height;
    }
}

TEST(Letterbox, PointsOnTheGameMapToDesignPointsAndBandsToNone) {
    const Box wide({800, 480}, 1000, 480);
    EXPECT_EQ(wide.toDesign({300, 240}), (gv::Vec2{200, 240}));
    EXPECT_EQ(wide.toDesign({100, 480 - 1}), (gv::Vec2{0, 1}));
    EXPECT_FALSE(wide.toDesign({99.5f, 240}));
    EXPECT_FALSE(wide.toDesign({900, 240}));
    // Dragged off the game, a touch stays on its edge.
    EXPECT_EQ(wide.toDesignClamped({20, 240}), (gv::Vec2{0, 240}));
    EXPECT_EQ(wide.toDesignClamped({990, -30}), (gv::Vec2{800, 480}));

    const Box tall({800, 480}, 1600, 1400);  // game 1600 x 960 at y 220
    EXPECT_EQ(tall.toDesign({400, 220 + 480}), (gv::Vec2{200, 240}));
    EXPECT_FALSE(tall.toDesign({400, 100}));
    EXPECT_FALSE(tall.toDesign({400, 220 + 960}));
}

}  // namespace
