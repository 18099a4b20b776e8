// A text item's plate on an output of 1.6 pixels a design point (a 1280 x 768 window), drawn
// from the art of scale 2 and smoothed: its nine cells meet without a seam, by either
// renderer. A seam is a column (or row) of pixels where the cells leave a gap to the white
// behind them, or where one samples pixels that are not its own.
#include <memory>
#include <string>

#include "PictureDiff.h"
#include "backends/headless/EglOffscreen.h"
#include "engine/render/RenderFixture.h"

namespace {

constexpr int kWidth = 1280, kHeight = 768;  // 1.6 pixels a design point
constexpr float kScale = 1.6f;
constexpr Uint32 kPlate = 0xff3070b0;

struct Placement {
    const char* name;
    float x, y, fontSize;
};
const Placement kPlacements[] = {
    {"on whole points", 400, 240, 32},
    {"on fractions of a point", 333.3f, 201.7f, 32},
    {"small, near a corner", 120.45f, 77.2f, 18},
    {"large", 410.6f, 300.35f, 44},
};

class PlateSeamTest : public gvtest::RenderTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // One colour everywhere, at both scales, so that anything else inside the plate is a seam.
        writeSolid("plate.png", 18, 18, kPlate);
        std::filesystem::create_directories(pictures_ + "/2x");
        writeSolid("2x/plate.png", 36, 36, kPlate);
        gv::MenuItemFont::setPlatePicture("plate.png");
        gv::Director::instance().setOutputSize({kWidth, kHeight});
        useTarget(kWidth, kHeight);
    }

    // The item's plate alone (its words hidden) over white.
    gv::MenuItemFont* showPlate(const Placement& p) {
        gv::MenuItemFont* item = gv::MenuItemFont::create("Normal", nullptr);
        item->setFontSize(p.fontSize);
        item->setPosition(p.x, p.y);
        item->getLabel()->setVisible(false);
        gv::Menu* menu = gv::Menu::create();
        menu->setPosition(0, 0);
        menu->addChild(item);
        gv::Node* root = gv::Node::create();
        root->addChild(gv::ColorLayer::create({255, 255, 255}, 255, 800, 480));
        root->addChild(menu);
        show(root);
        return item;
    }

    gv::Image drawn() {
        if (std::string(GetParam()) == "software") {
            draw();
            return target_->capture();
        }
        std::string why;
        if (!gl_) gl_ = gv::EglOffscreen::open(kWidth, kHeight, why);
        EXPECT_NE(gl_, nullptr) << "no GL ES 2 context through EGL: " << why;
        if (!gl_) return {};
        gl_->makeCurrent();
        gv::Director::instance().drawScene(gl_->renderer());
        return gl_->capture();
    }

    std::unique_ptr<gv::EglOffscreen> gl_;
};

// The pixels from one to the other, every one of them the plate's colour: the first that is not.
std::string firstOff(const gv::Image& image, int x0, int y0, int x1, int y1) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / std::max(steps, 1), y = y0 + (y1 - y0) * i / std::max(steps, 1);
        const std::uint8_t* p = image.row(y) + x * 4;
        const int r = (kPlate >> 16) & 0xff, g = (kPlate >> 8) & 0xff, b = kPlate & 0xff;
        if (std::abs(p[0] - r) > 2 || std::abs(p[1] - g) > 2 || std::abs(p[2] - b) > 2)
            return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(p[0]) + "," +
                   std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    return {};
}

TEST_P(PlateSeamTest, CellsMeetWithoutASeam) {
    for (const Placement& p : kPlacements) {
        gv::MenuItemFont* item = showPlate(p);
        ASSERT_NE(item, nullptr);
        const gv::Image image = drawn();
        ASSERT_EQ(image.width, kWidth);
        // The plate's edges in output pixels (rows from the top), a pixel in from each.
        const gv::Rect box = item->rect();
        const float mx = p.fontSize * 0.45f, my = p.fontSize * 0.14f;
        const int left = static_cast<int>(std::ceil((box.minX() - mx) * kScale)) + 1;
        const int right = static_cast<int>(std::floor((box.maxX() + mx) * kScale)) - 2;
        const int top = static_cast<int>(std::ceil((480 - box.maxY() - my) * kScale)) + 1;
        const int bottom = static_cast<int>(std::floor((480 - box.minY() + my) * kScale)) - 2;
        const int row = static_cast<int>((480 - box.midY()) * kScale);
        const int column = static_cast<int>(box.midX() * kScale);
        EXPECT_EQ(firstOff(image, left, row, right, row), "") << p.name << ": across the middle band";
        EXPECT_EQ(firstOff(image, column, top, column, bottom), "") << p.name << ": down the middle";
        EXPECT_EQ(firstOff(image, left, top, right, top), "") << p.name << ": along the top edge";
        EXPECT_EQ(firstOff(image, left, bottom, left, top), "") << p.name << ": down the left edge";
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, PlateSeamTest, ::testing::Values("software", "gl"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
