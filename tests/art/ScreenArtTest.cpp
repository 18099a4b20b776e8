// The screens as drawn against the places the screens' classes write their items at: a plate
// behind every text item and none behind the settings captions, a stripe behind every
// high-score row, a plate of its own under every figure of the earnings sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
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

// A box of picture pixels, edges included; rows counted from the top.
struct PixelBox {
    int minX, minY, maxX, maxY;
    bool overlaps(const PixelBox& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
    std::string describe() const {
        return "(" + std::to_string(minX) + ", " + std::to_string(minY) + ")-(" + std::to_string(maxX) + ", " +
               std::to_string(maxY) + ")";
    }
};

// The colour most of a picture shows.
SDL_Color commonestColour(const Pixels& p) {
    std::map<Uint32, int> seen;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const SDL_Color c = p.at(x, y);
            ++seen[Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a];
        }
    const auto most = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const Uint32 v = most->first;
    return {Uint8(v >> 24), Uint8(v >> 16), Uint8(v >> 8), Uint8(v)};
}

bool near(SDL_Color a, SDL_Color b, int by) {
    return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by && std::abs(a.a - b.a) <= by;
}

// The box of everything drawn on the paper that is joined to the pixel (x, y): a plate with
// all it holds, and whatever touches it.
PixelBox drawnAround(const Pixels& p, SDL_Color paper, int x, int y) {
    PixelBox box{x, y, x, y};
    std::vector<char> seen(static_cast<std::size_t>(p.width() * p.height()), 0);
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        if (cx < 0 || cy < 0 || cx >= p.width() || cy >= p.height()) continue;
        char& s = seen[static_cast<std::size_t>(cy * p.width() + cx)];
        if (s || near(p.at(cx, cy), paper, 6)) continue;
        s = 1;
        box = {std::min(box.minX, cx), std::min(box.minY, cy), std::max(box.maxX, cx), std::max(box.maxY, cy)};
        todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
    }
    return box;
}

// Each of the thirteen figures, at its widest, stands on a plate of its own: the plate holds the
// whole figure with nothing else under it, holds its caption and icon whole (nothing drawn
// sticks out past its edges, so it is a filled box but for its round corners), and keeps clear
// of the other plates, the headings and the other columns.
TEST(ScreenArt, EveryEarningsFigureStandsOnAPlateOfItsOwn) {
    gvtest::TestEnv env;
    gv::Scene* scene = gv::Scene::create();
    RQGameOver* sheet = RQGameOver::create();
    ASSERT_NE(sheet, nullptr);
    scene->addChild(sheet);
    env.run(scene);
    // Four and five figures wide, and negative in the waste column.
    int sold[14], wasted[10];
    std::fill(std::begin(sold), std::end(sold), 80);
    std::fill(std::begin(wasted), std::end(wasted), 80);
    sheet->showEarning(sold, wasted);
    const gv::Node* paperNode = nullptr;
    for (const gv::Node* n : sheet->getChildren())
        if (n->imageName() == "RQGameOverLayerBk.png") paperNode = n;
    ASSERT_NE(paperNode, nullptr);
    const Pixels background("RQGameOverLayerBk.png");
    ASSERT_TRUE(background.loaded());
    const SDL_Color paper = commonestColour(background);
    const gv::Vec2 sheetOrigin = paperNode->convertToWorldSpace({0, 0});  // its bottom-left corner
    const float perUnit = static_cast<float>(background.width()) / paperNode->getContentSize().width;
    const int corner = static_cast<int>(std::ceil(14 * perUnit));  // round corners and a shadow

    struct Figure {
        std::string text;
        float x;  // its point, the column it stands in
        PixelBox label, plate;
    };
    std::vector<Figure> figures;
    for (const gv::Node* label : nodesOfClass(sheet, "Label")) {
        const gv::Rect box = label->boundingBox();
        const gv::Vec2 lo = label->getParent()->convertToWorldSpace(box.origin) - sheetOrigin;
        const gv::Vec2 hi = lo + gv::Vec2{box.size.width, box.size.height};
        const PixelBox l{static_cast<int>(std::floor(lo.x * perUnit)), background.height() - static_cast<int>(std::ceil(hi.y * perUnit)),
                         static_cast<int>(std::ceil(hi.x * perUnit)) - 1, background.height() - 1 - static_cast<int>(std::floor(lo.y * perUnit))};
        figures.push_back({label->textValue(), screenPoint(label).x, l,
                           drawnAround(background, paper, l.minX + 1, (l.minY + l.maxY) / 2)});
    }
    ASSERT_EQ(figures.size(), 13u);

    for (const Figure& f : figures) {
        const std::string what = "\"" + f.text + "\" at " + f.label.describe() + ", plate " + f.plate.describe();
        const PixelBox& p = f.plate;
        const int margin = static_cast<int>(std::ceil(2 * perUnit));
        EXPECT_TRUE(p.minX + margin <= f.label.minX && f.label.maxX + margin <= p.maxX && p.minY + margin <= f.label.minY &&
                    f.label.maxY + margin <= p.maxY)
            << what << ": the figure runs off its plate";
        const SDL_Color plate = background.at(f.label.minX, f.label.minY);
        int under = 0;
        for (int y = f.label.minY; y <= f.label.maxY; ++y)
            for (int x = f.label.minX; x <= f.label.maxX; ++x) under += !near(background.at(x, y), plate, 3);
        EXPECT_EQ(under, 0) << what << ": something is drawn under the figure in " << under << " places";

        int open = 0;
        for (int y = p.minY + 1; y < p.maxY; ++y)
            for (int x = p.minX + 1; x < p.maxX; ++x) {
                const bool rowMiddle = x >= p.minX + corner && x <= p.maxX - corner;
                const bool columnMiddle = y >= p.minY + corner && y <= p.maxY - corner;
                if ((rowMiddle || columnMiddle) && near(background.at(x, y), paper, 6)) ++open;
            }
        EXPECT_EQ(open, 0) << what << ": something drawn sticks out past the plate's edge (" << open
                           << " pixels of paper inside its box)";

        for (const Figure& other : figures) {
            if (&other == &f) continue;
            EXPECT_FALSE(p.overlaps(other.plate)) << what << " and \"" << other.text << "\" at " << other.label.describe()
                                                  << " share room on the sheet";
            if (other.x != f.x) {
                EXPECT_TRUE(p.maxX < other.plate.minX || other.plate.maxX < p.minX)
                    << what << " reaches over the column of \"" << other.text << "\", plate " << other.plate.describe();
            }
        }
    }
}

}  // namespace screenart
