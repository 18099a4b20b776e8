// The screens as drawn against the places the screens' classes write their items at: a plate
// behind every text item and none behind the settings captions, a stripe behind every
// high-score row, a plate under every figure of the earnings sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Pixels.h"
#include "TestEnv.h"
#include "app/GameApp.h"
#include "backends/headless/OffscreenRenderer.h"
#include "gv/MenuItemFont.h"
#include "screens/RQGameOver.h"
#include "screens/RQGameSettingView.h"
#include "screens/RQPlaceChoosingView.h"
#include "screens/RQRankView.h"
#include "screens/RQTypeChoosingView.h"
#include "screens/ScreenKit.h"

namespace screenart {

using gvtest::Pixels;

std::vector<const gv::Node*> nodesOfClass(const gv::Node* root, const std::string& cls) {
    std::vector<const gv::Node*> found;
    for (const gv::Node* child : root->getChildren()) {
        if (cls == child->className()) found.push_back(child);
        const auto below = nodesOfClass(child, cls);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// Where a node's anchor point is on the screen.
gv::Vec2 screenPoint(const gv::Node* n) {
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

// The text items' plate: light yellow, where the backdrop is teal.
bool onPlate(gv::OffscreenRenderer::Pixel c) { return c.r >= 235 && c.g >= 200 && c.b >= 120 && c.r - c.b >= 25; }
// Black letters on the plate, their edges blended into it: never bluer or greener than red,
// as the teal backdrop is.
bool plateOrLetter(gv::OffscreenRenderer::Pixel c) {
    return (c.r >= c.g && c.g >= c.b && c.r > c.b) || std::max({c.r, c.g, c.b}) < 40;
}

// Draws the running scene as the game shows it, the text items with their plate.
struct DrawnScreen {
    explicit DrawnScreen(gv::Scene* (*scene)()) {
        gv::MenuItemFont::setPlatePicture(GameApp::kTextItemPlate);
        env.run(scene());
        gv::MenuItemFont::setPlatePicture("");
        target.clear(gv::kBlack);
        gv::Director::instance().drawScene(target);
    }
    gvtest::TestEnv env;
    gv::OffscreenRenderer target;
};

// Every text item's box, where its letters are, lies on its plate, and the plate reaches past
// the first and last letters; the box is the item's hit area, so the plate shows where to tap.
TEST(ScreenArt, EveryTextItemLiesOnItsPlate) {
    struct Screen {
        const char* name;
        gv::Scene* (*scene)();
        std::size_t items;
    };
    const Screen screens[] = {{"mode", RQPlaceChoosingView::scene, 2}, {"difficulty", RQTypeChoosingView::scene, 3}};
    for (const Screen& screen : screens) {
        DrawnScreen drawn(screen.scene);
        const auto items = nodesOfClass(drawn.env.scene(), "MenuItemFont");
        ASSERT_EQ(items.size(), screen.items) << screen.name;
        for (const gv::Node* item : items) {
            const gv::Rect box = static_cast<const gv::MenuItem*>(item)->rect();
            int off = 0;
            for (float y = box.minY() + 1; y < box.maxY(); y += 3)
                for (float x = box.minX() + 1; x < box.maxX(); x += 3) off += !plateOrLetter(drawn.target.pixelAtDesign(x, y));
            EXPECT_EQ(off, 0) << screen.name << ": \"" << item->textValue() << "\" stands off its plate in " << off
                              << " places";
            for (float x : {box.minX() - 8, box.maxX() + 8})
                EXPECT_TRUE(onPlate(drawn.target.pixelAtDesign(x, box.midY())))
                    << screen.name << ": \"" << item->textValue() << "\" has no plate at x " << x;
        }
    }
}

// The settings screen's captions are plain labels, not things to tap: no plate behind them,
// and none on the background the three screens share.
TEST(ScreenArt, SettingsCaptionsAndTheSharedBackgroundCarryNoPlate) {
    DrawnScreen drawn(RQGameSettingView::scene);
    const auto captions = nodesOfClass(drawn.env.scene(), "Label");
    ASSERT_EQ(captions.size(), 2u);
    for (const gv::Node* caption : captions) {
        const gv::Rect box = caption->boundingBox();
        const gv::Vec2 origin = caption->getParent()->convertToWorldSpace(box.origin);
        int plate = 0;
        for (float y = origin.y; y <= origin.y + box.size.height; y += 3)
            for (float x = origin.x - 20; x <= origin.x + box.size.width; x += 3) plate += onPlate(drawn.target.pixelAtDesign(x, y));
        EXPECT_EQ(plate, 0) << "\"" << caption->textValue() << "\" has a plate behind it";
    }
    const Pixels background(ScreenKit::kChoosingBackground);
    ASSERT_TRUE(background.loaded());
    int plate = 0;
    for (float y = 60; y <= 420; y += 4)
        for (float x = 110; x <= 690; x += 4) {
            const SDL_Color c = background.atScreen(x, y);
            plate += onPlate({c.r, c.g, c.b, c.a});
        }
    EXPECT_EQ(plate, 0) << "the shared background has plate-coloured places";
}

// Ten rows, each on a stripe of one colour that holds its letters (11 below its point to 10
// above), set off from the panel between the rows; the tenth as high as the first, so none
// is cut off by the screen's edge.
TEST(ScreenArt, EveryHighScoreRowStandsOnItsStripe) {
    gvtest::TestEnv env;
    auto& prefs = gv::PreferenceStore::instance();
    prefs.setInt("userDataNum", 10);
    for (int i = 1; i <= 10; ++i) {
        prefs.setInt("Score" + std::to_string(i), 1000 - i);
        prefs.setString("Time" + std::to_string(i), "2026-03-10 12:00");
    }
    env.run(RQRankView::scene());
    const Pixels background("RQRankBk.png");
    ASSERT_TRUE(background.loaded());
    const auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // Rows of the stripe through (300, y) on the screen, counted from its one colour.
    const auto stripeHeight = [&](float y) {
        const SDL_Color stripe = background.atScreen(300, y);
        int rows = 1;
        for (float up = y + 1; up < 480 && same(background.atScreen(300, up), stripe); ++up) ++rows;
        for (float down = y - 1; down >= 0 && same(background.atScreen(300, down), stripe); --down) ++rows;
        return rows;
    };
    std::vector<float> rows;
    for (const gv::Node* label : nodesOfClass(env.scene(), "Label"))
        if (screenPoint(label).x == 400) rows.push_back(screenPoint(label).y);
    ASSERT_EQ(rows.size(), 10u);
    for (float y : rows) {
        EXPECT_GE(y - 11, 0) << "row at " << y << " reaches off the screen";
        const SDL_Color stripe = background.atScreen(300, y);
        for (float dy = -11; dy <= 10; ++dy) {
            const SDL_Color c = background.atScreen(300, y + dy);
            EXPECT_TRUE(c.r == stripe.r && c.g == stripe.g && c.b == stripe.b) << "row at " << y << ", " << dy;
        }
        const SDL_Color gap = background.atScreen(300, y + 18.5f);
        EXPECT_FALSE(gap.r == stripe.r && gap.g == stripe.g && gap.b == stripe.b) << "row at " << y << " has no stripe";
        EXPECT_EQ(stripeHeight(y), stripeHeight(rows.front())) << "the stripe of the row at " << y;
    }
}

// Each of the thirteen figures starts on a plate of its own, off the sheet's plain paper.
TEST(ScreenArt, EveryEarningsFigureStartsOnItsPlate) {
    gvtest::TestEnv env;
    gv::Scene* scene = gv::Scene::create();
    RQGameOver* sheet = RQGameOver::create();
    ASSERT_NE(sheet, nullptr);
    scene->addChild(sheet);
    env.run(scene);
    const int none[14] = {};
    sheet->showEarning(none, none);
    const gv::Node* paper = nullptr;
    for (const gv::Node* n : sheet->getChildren())
        if (n->imageName() == "RQGameOverLayerBk.png") paper = n;
    ASSERT_NE(paper, nullptr);
    const Pixels background("RQGameOverLayerBk.png");
    ASSERT_TRUE(background.loaded());
    const gv::Vec2 sheetOrigin = paper->convertToWorldSpace({0, 0});  // its bottom-left corner
    const SDL_Color plain = background.at(background.width() / 2, 70);  // under the title band
    const auto figures = nodesOfClass(sheet, "Label");
    ASSERT_EQ(figures.size(), 13u);
    for (const gv::Node* figure : figures) {
        const gv::Vec2 at = screenPoint(figure);
        const SDL_Color c =
            background.at(static_cast<int>(at.x - sheetOrigin.x + 3), background.height() - 1 - static_cast<int>(at.y - sheetOrigin.y));
        EXPECT_FALSE(c.r == plain.r && c.g == plain.g && c.b == plain.b)
            << "the figure at (" << at.x << ", " << at.y << ") stands on the plain paper";
    }
}

}  // namespace screenart
