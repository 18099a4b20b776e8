/*
 * Checks text labels twice over: by the size they report and by the pixels they leave on an 800 x
 * 480 target. The drawing tests put a label at the centre of the design, draw a frame and scan the
 * whole target, comparing counts and extents instead of stored pictures. Exact colours pick out
 * the insides of letters, while blended edge pixels are only held to looser rules.
 */
#include "RenderFixture.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace gvtest {
namespace {

class LabelTest : public RenderTest {};

// Nothing is drawn in this test, so each size has to come from measuring the text when the label
// is created and again after each setter.
TEST_F(LabelTest, ContentSizeIsKnownWithoutARendererAndFollowsTextAndSize) {
    gv::Label* label = gv::Label::create("12", "Arial", 24);
    ASSERT_NE(label, nullptr);
    const gv::Size two = label->getContentSize();
    EXPECT_GT(two.width, 0);
    EXPECT_GE(two.height, 24);
    EXPECT_LT(two.height, 40);

    label->setString("1234");
    // Twice as many digits should be about twice as wide. The factor 1.5 leaves room for digits of
    // different widths, as 1.7 does below for the rounding of a doubled font size.
    EXPECT_GT(label->getContentSize().width, two.width * 1.5f);
    EXPECT_EQ(label->textValue(), "1234");

    label->setFontSize(48);
    EXPECT_GT(label->getContentSize().height, two.height * 1.7f);

    label->setString("");
    EXPECT_EQ(label->getContentSize().width, 0);

    // Unknown fonts measure with the default face rather than coming out empty.
    gv::Label* other = gv::Label::create("12", "Marker Felt", 24);
    ASSERT_NE(other, nullptr);
    EXPECT_GT(other->getContentSize().width, 0);
}

TEST_F(LabelTest, DrawsTextInItsColourInsideItsBox) {
    gv::Label* label = gv::Label::create("MMMM", "Arial", 40);
    label->setPosition(400, 240);
    show(label);
    draw();
    const gv::Size box = label->getContentSize();
    auto countIn = [&](auto pred) {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) n += pred(target_->pixelAt(x, y)) ? 1 : 0;
        return n;
    };
    const int lit = litPixels();
    EXPECT_GT(lit, 200);
    // Every lit pixel lies inside the label's box (a pixel of slack for rounding).
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x)
            if (!(target_->pixelAt(x, y) == kBlackPixel)) {
                // Target rows count downwards and design y upwards, so the row is flipped and the
                // half moves to the pixel's centre: row 0 lies at 479.5 and row 239 at 240.5.
                const float dx = static_cast<float>(x) + 0.5f, dy = 480 - static_cast<float>(y) - 0.5f;
                ASSERT_GE(dx, 400 - box.width / 2 - 1);
                ASSERT_LE(dx, 400 + box.width / 2 + 1);
                ASSERT_GE(dy, 240 - box.height / 2 - 1);
                ASSERT_LE(dy, 240 + box.height / 2 + 1);
            }
    // Only pixels wholly covered by a letter are pure white; smoothed edges are grey, so this
    // count is lower than that of all lit pixels.
    const int white = countIn([](Pixel p) { return p == kWhitePixel; });
    EXPECT_GT(white, 100);

    label->setColor({255, 0, 0});
    draw();
    EXPECT_EQ(countIn([](Pixel p) { return p == kWhitePixel; }), 0);
    EXPECT_GT(countIn([](Pixel p) { return p == kRedPixel; }), 100);
    // On a black ground even the blended edges must be shades of red, so any green or blue would
    // mean that part of the text missed the tint.
    EXPECT_EQ(countIn([](Pixel p) { return p.g > 0 || p.b > 0; }), 0);
}

TEST_F(LabelTest, ChangedTextIsRedrawn) {
    gv::Label* label = gv::Label::create("1", "Arial", 40);
    label->setPosition(400, 240);
    show(label);
    draw();
    const int one = litPixels();
    label->setString("888");
    draw();
    // Three wide digits light more than three times the pixels of one thin "1", so a picture kept
    // from the old text would fail.
    EXPECT_GT(litPixels(), one * 3);
}

// The outline is drawn behind the letters in its own colour, reaching its width beyond them in
// the label's own units (twice as far on a label drawn twice as large); the letters' own pixels
// stay exactly as without it.
TEST_F(LabelTest, AnOutlineRingsTheLettersFromBehind) {
    // The box starts inside out, so the first lit pixel replaces all four limits. For a pixel at
    // (300, 200) they become 300, 200, 300, 200.
    struct Box {
        int minX = 800, minY = 480, maxX = -1, maxY = -1;
    };
    struct Drawn {
        std::vector<bool> letters;  // pixels wholly of the text's colour
        Box lit;
        int outlinePixels = 0;
    };
    const auto drawLabel = [&](float width, float scale) {
        gv::Label* label = gv::Label::create("MMMM", "Arial", 40);
        label->setColor({255, 0, 0});
        label->setOutline({0, 0, 255}, width);
        label->setScale(scale);
        label->setPosition(400, 240);
        show(label);
        draw();
        Drawn d;
        d.letters.resize(800 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                const Pixel p = target_->pixelAt(x, y);
                // Only exact red counts as letter. Edge pixels are left out because an outline
                // behind them rightly changes their blend.
                d.letters[static_cast<std::size_t>(y * 800 + x)] = p == kRedPixel;
                d.outlinePixels += p.b > 0;
                if (p == kBlackPixel) continue;
                d.lit = {std::min(d.lit.minX, x), std::min(d.lit.minY, y), std::max(d.lit.maxX, x), std::max(d.lit.maxY, y)};
            }
        return d;
    };
    // The expected reach in target pixels is width times scale: 3 at scale 2 gives 6, and 1.5 at
    // scale 2 gives 3.
    const struct {
        float width, scale, reach;
    } cases[] = {{0, 1, 0}, {3, 1, 3}, {3, 2, 6}, {1.5f, 2, 3}};
    for (const auto& c : cases) {
        // The baseline is drawn at the same scale, so any difference between the two comes from
        // the outline alone.
        const Drawn plain = drawLabel(0, c.scale);
        const Drawn ringed = drawLabel(c.width, c.scale);
        const std::string what = "width " + std::to_string(c.width) + " at scale " + std::to_string(c.scale);
        EXPECT_TRUE(ringed.letters == plain.letters) << what << ": the outline covers the letters";
        EXPECT_EQ(ringed.outlinePixels > 0, c.reach > 0) << what;
        // The sign turns growth outwards into a positive number on every side: a left edge going
        // from 340 to 337 gives -3 times -1, which is 3. One pixel of tolerance covers smoothed
        // edges.
        for (const auto& [grown, base, sign] : {std::tuple{ringed.lit.minX, plain.lit.minX, -1},
                                                std::tuple{ringed.lit.maxX, plain.lit.maxX, 1},
                                                std::tuple{ringed.lit.minY, plain.lit.minY, -1},
                                                std::tuple{ringed.lit.maxY, plain.lit.maxY, 1}}) {
            EXPECT_NEAR((grown - base) * sign, c.reach, 1) << what;
        }
    }
}

}  // namespace
}  // namespace gvtest
