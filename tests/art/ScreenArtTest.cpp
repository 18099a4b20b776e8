// The screens' backgrounds against the places the screens' classes write their items at: a
// button behind every choice, a stripe behind every high-score row, a plate under every
// figure of the earnings sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pixels.h"
#include "TestEnv.h"
#include "screens/RQGameOver.h"
#include "screens/RQPlaceChoosingView.h"
#include "screens/RQRankView.h"
#include "screens/RQTypeChoosingView.h"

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

// The choosing background's buttons: light yellow, where the backdrop is teal (and a card of
// white paper would be no button either).
bool onButton(SDL_Color c) { return c.r >= 235 && c.g >= 200 && c.b >= 120 && c.r - c.b >= 25; }

// The letters of a text item at size 60 reach about 22 above and below its point, across its
// width: all of that stands on a button.
TEST(ScreenArt, EveryChoiceStandsOnAButton) {
    const Pixels background("RQPlaceChoosingViewBk.png");
    ASSERT_TRUE(background.loaded());
    struct Screen {
        const char* name;
        gv::Scene* (*scene)();
        std::size_t items;
    };
    const Screen screens[] = {{"mode", RQPlaceChoosingView::scene, 2}, {"difficulty", RQTypeChoosingView::scene, 3}};
    for (const Screen& screen : screens) {
        gvtest::TestEnv env;
        env.run(screen.scene());
        const auto items = nodesOfClass(env.scene(), "MenuItemFont");
        ASSERT_EQ(items.size(), screen.items) << screen.name;
        for (const gv::Node* item : items) {
            const gv::Vec2 at = screenPoint(item);
            const float half = item->getContentSize().width / 2;
            int off = 0;
            for (float y = at.y - 20; y <= at.y + 20; y += 4)
                for (float x = at.x - half + 6; x <= at.x + half - 6; x += 4) off += !onButton(background.atScreen(x, y));
            EXPECT_EQ(off, 0) << screen.name << ": \"" << item->textValue() << "\" at (" << at.x << ", " << at.y
                              << ") stands off its button in " << off << " places";
        }
    }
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
