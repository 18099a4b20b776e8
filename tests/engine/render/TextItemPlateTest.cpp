// A text item draws its plate behind its words: the picture cut in thirds, its corners kept,
// its edges and centre stretched around the text's box and a margin, darker while pressed.
#include "RenderFixture.h"

namespace gvtest {
namespace {

// An 18 x 18 plate picture whose nine 6 x 6 cells each have a colour of their own.
constexpr Uint32 kCell[3][3] = {{0xffff0000, 0xff00ff00, 0xff0000ff},   // top row
                                {0xffffff00, 0xff00ffff, 0xffff00ff},   // middle row
                                {0xff800000, 0xff008000, 0xff000080}};  // bottom row

Pixel pixelOf(Uint32 argb) {
    return {static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
            static_cast<unsigned char>(argb), 255};
}

class TextItemPlateTest : public RenderTest {
protected:
    void SetUp() override {
        writePicture("plate.png", 18, 18, [](int x, int y) { return kCell[y / 6][x / 6]; });
        gv::MenuItemFont::setPlatePicture("plate.png");
    }

    // A "Play" item at (400, 240) at the default size, drawn in a menu.
    gv::MenuItemFont* showItem() {
        gv::MenuItemFont* item = gv::MenuItemFont::create("Play", nullptr);
        EXPECT_NE(item, nullptr);
        item->setPosition(400, 240);
        gv::Menu* menu = gv::Menu::create();
        menu->setPosition(0, 0);
        menu->addChild(item);
        show(menu);
        return item;
    }
    // The plate's edges on the screen: the item's box grown by the margin the item keeps.
    static gv::Rect plateOf(const gv::MenuItemFont* item) {
        const gv::Rect box = item->rect();
        const float mx = item->getFontSize() * 0.45f, my = item->getFontSize() * 0.14f;
        return {box.minX() - mx, box.minY() - my, box.size.width + 2 * mx, box.size.height + 2 * my};
    }
};

TEST_F(TextItemPlateTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    gv::MenuItemFont* item = showItem();
    ASSERT_NE(item, nullptr);
    draw();
    const gv::Rect p = plateOf(item);
    struct Probe {
        const char* where;
        float x, y;
        Uint32 cell;
    };
    const Probe probes[] = {
        {"bottom-left corner", p.minX() + 2, p.minY() + 2, kCell[2][0]},
        {"top-left corner", p.minX() + 2, p.maxY() - 2, kCell[0][0]},
        {"top-right corner", p.maxX() - 2, p.maxY() - 2, kCell[0][2]},
        {"bottom-right corner", p.maxX() - 2, p.minY() + 2, kCell[2][2]},
        {"bottom edge past the corner", p.minX() + 9, p.minY() + 2, kCell[2][1]},
        {"top edge in the middle", p.midX(), p.maxY() - 2, kCell[0][1]},
        {"left edge in the middle", p.minX() + 2, p.midY(), kCell[1][0]},
        {"right edge above the corner", p.maxX() - 2, p.minY() + 9, kCell[1][2]},
        {"centre beside the first letter", p.minX() + 10, p.midY(), kCell[1][1]},
    };
    for (const Probe& probe : probes) EXPECT_EQ(at(probe.x, probe.y), pixelOf(probe.cell)) << probe.where;
    EXPECT_EQ(at(p.minX() - 2, p.midY()), kBlackPixel) << "left of the plate";
    EXPECT_EQ(at(p.midX(), p.maxY() + 2), kBlackPixel) << "above the plate";

    item->selected();
    draw();
    EXPECT_EQ(at(p.minX() + 10, p.midY()), (Pixel{0, 200, 200, 255})) << "pressed";
}

// The plate is the item's own drawing: the item still holds only its label, its size is the
// label's and its hit area stays the box of its text.
TEST_F(TextItemPlateTest, PlateAddsNoNodeAndLeavesTheHitArea) {
    gv::MenuItemFont* item = showItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(item->getContentSize(), item->getLabel()->getContentSize());
    const gv::Rect box = item->rect();
    EXPECT_EQ(box.size, item->getLabel()->getContentSize());
    EXPECT_FLOAT_EQ(box.midX(), 400);
    EXPECT_FLOAT_EQ(box.midY(), 240);
}

TEST_F(TextItemPlateTest, NoPlateWithoutAPictureAndAMissingOneIsSaidOnce) {
    gv::MenuItemFont::setPlatePicture("");
    gv::MenuItemFont* plain = showItem();
    ASSERT_NE(plain, nullptr);
    draw();
    const gv::Rect p = plateOf(plain);
    EXPECT_EQ(at(p.minX() + 10, p.midY()), kBlackPixel);

    gv::Log::instance().take();
    gv::MenuItemFont::setPlatePicture("no-plate.png");
    gv::MenuItemFont* first = showItem();
    gv::MenuItemFont* second = gv::MenuItemFont::create("Again", nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto lines = gv::Log::instance().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no-plate.png"), std::string::npos) << lines[0];
    draw();
    EXPECT_EQ(at(p.minX() + 10, p.midY()), kBlackPixel);
    EXPECT_EQ(first->textValue(), "Play");
}

}  // namespace
}  // namespace gvtest
