#include "RenderFixture.h"

namespace gvtest {
namespace {

class LabelTest : public RenderTest {};

TEST_F(LabelTest, ContentSizeIsKnownWithoutARendererAndFollowsTextAndSize) {
    gv::Label* label = gv::Label::create("12", "Arial", 24);
    ASSERT_NE(label, nullptr);
    const gv::Size two = label->getContentSize();
    EXPECT_GT(two.width, 0);
    EXPECT_GE(two.height, 24);
    EXPECT_LT(two.height, 40);

    label->setString("1234");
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
                const float dx = static_cast<float>(x) + 0.5f, dy = 480 - static_cast<float>(y) - 0.5f;
                ASSERT_GE(dx, 400 - box.width / 2 - 1);
                ASSERT_LE(dx, 400 + box.width / 2 + 1);
                ASSERT_GE(dy, 240 - box.height / 2 - 1);
                ASSERT_LE(dy, 240 + box.height / 2 + 1);
            }
    const int white = countIn([](Pixel p) { return p == kWhitePixel; });
    EXPECT_GT(white, 100);

    label->setColor({255, 0, 0});
    draw();
    EXPECT_EQ(countIn([](Pixel p) { return p == kWhitePixel; }), 0);
    EXPECT_GT(countIn([](Pixel p) { return p == kRedPixel; }), 100);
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
    EXPECT_GT(litPixels(), one * 3);
}

}  // namespace
}  // namespace gvtest
