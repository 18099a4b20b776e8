// The bands beside the game: their colours worked out from what a frame draws at the design
// box's edges (the backdrops' listed edge colours, colour layers over them), and the software
// renderer filling them around the game's place on a wider or taller target while the game's
// own pixels stay those of the game alone.
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "gv/BandMesh.h"
#include "gv/DrawList.h"
#include "gv/PictureList.h"

namespace gv {
inline std::ostream& operator<<(std::ostream& os, const Color3B& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}
}  // namespace gv

namespace gvtest {
namespace {

using E = gv::EdgeColours;

constexpr gv::Color3B kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kYellow{255, 255, 0},
    kCyan{0, 255, 255}, kGrey{128, 128, 128}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

class BandsTest : public RenderTest {
protected:
    BandsTest() {
        writeHalves("back.png", 800, 480);
        writeSolid("strip.png", 800, 120, 0xffffff00u);
        writeSolid("figure.png", 40, 40, 0x80ffffffu);
        // gone.png is listed and never written: a stand-in is drawn for it.
        writeFile("pictures.json", R"({
            "back.png": {"size": [800, 480], "edges": {"left": ["#ff0000", "#0000ff"], "right": ["#00ff00"],
                                                       "top": ["#ffffff", "#000000"], "bottom": ["#808080"]}},
            "strip.png": {"size": [800, 120], "edges": {"left": ["#ffff00"], "right": ["#00ffff"]}},
            "figure.png": [40, 40],
            "gone.png": {"size": [800, 480], "edges": {"left": ["#ff00ff"]}}})");
    }

public:
    gv::Sprite* backdrop(float x = 400, float y = 240) {
        gv::Sprite* s = gv::Sprite::create("back.png");
        s->setPosition(x, y);
        return s;
    }

protected:
    // The bands a frame of the running scene gives.
    gv::EdgeColours bands() {
        gv::DrawList list;
        gv::Director::instance().drawScene(list);
        return list.bands();
    }
};

struct Probe {
    E::Edge edge;
    std::size_t stop;  // of 24 down a side, 40 along the top or bottom
    gv::Color3B colour;
};

struct BandCase {
    const char* name;
    std::function<gv::Node*(BandsTest&)> build;
    std::vector<Probe> probes;
};

// On the left the backdrop's two stops blend down the band: red at the top, blue at the
// bottom, at stop 12 (0.52 of the way) 54 % of the way from one to the other.
const gv::Color3B kLeftMiddle{117, 0, 138};

TEST_F(BandsTest, TheBandsContinueWhatTheBackdropsShowAtTheBoxsEdges) {
    const std::vector<BandCase> cases = {
        {"a backdrop filling the box", [](BandsTest& t) { return t.backdrop(); },
         {{E::kLeft, 0, kRed}, {E::kLeft, 12, kLeftMiddle}, {E::kLeft, 23, kBlue}, {E::kRight, 5, kGreen},
          {E::kTop, 0, kWhite}, {E::kTop, 39, kBlack}, {E::kBottom, 20, kGrey}}},
        {"mirrored by a negative scale", [](BandsTest& t) {
             gv::Sprite* s = t.backdrop();
             s->setScaleX(-1);
             return s;
         },
         {{E::kLeft, 0, kGreen}, {E::kRight, 0, kRed}, {E::kRight, 23, kBlue}, {E::kTop, 0, kBlack}, {E::kTop, 39, kWhite}}},
        {"flipped upside down", [](BandsTest& t) {
             gv::Sprite* s = t.backdrop();
             s->setFlipY(true);
             return s;
         },
         {{E::kLeft, 0, kBlue}, {E::kLeft, 23, kRed}, {E::kTop, 10, kGrey}, {E::kBottom, 0, kWhite}}},
        {"turned half round (mirrored both ways)", [](BandsTest& t) {
             gv::Sprite* s = t.backdrop();
             s->setRotation(180);
             return s;
         },
         {{E::kLeft, 0, kGreen}, {E::kRight, 0, kBlue}, {E::kRight, 23, kRed}, {E::kBottom, 0, kBlack}}},
        {"tinted and half faded", [](BandsTest& t) {
             gv::Sprite* s = t.backdrop();
             s->setColor({128, 255, 255});
             s->setOpacity(128);
             return s;
         },
         {{E::kLeft, 0, {64, 0, 0}}, {E::kRight, 0, {0, 128, 0}}}},
        {"dimmed by a colour layer over it", [](BandsTest& t) {
             gv::Node* n = gv::Node::create();
             n->addChild(t.backdrop());
             n->addChild(gv::ColorLayer::create(kBlack, 80));
             return n;
         },
         {{E::kLeft, 0, {175, 0, 0}}, {E::kRight, 0, {0, 175, 0}}, {E::kBottom, 0, {88, 88, 88}}}},
        {"a strip over the bottom of it", [](BandsTest& t) {
             gv::Node* n = gv::Node::create();
             n->addChild(t.backdrop());
             gv::Sprite* strip = gv::Sprite::create("strip.png");
             strip->setPosition(400, 60);
             n->addChild(strip);
             return n;
         },
         // Stops 18 to 23 lie in its 120 points; its bottom edge lists nothing, so the backdrop's shows.
         {{E::kLeft, 17, {11, 0, 244}}, {E::kLeft, 18, kYellow}, {E::kLeft, 23, kYellow}, {E::kRight, 18, kCyan},
          {E::kRight, 17, kGreen}, {E::kBottom, 3, kGrey}}},
        {"a plain colour layer at one edge", [](BandsTest&) {
             gv::ColorLayer* layer = gv::ColorLayer::create(kGreen, 255, 100, 480);
             return layer;
         },
         {{E::kLeft, 0, kGreen}, {E::kLeft, 23, kGreen}, {E::kRight, 0, kBlack}, {E::kTop, 2, kGreen}, {E::kTop, 8, kBlack}}},
        {"a figure at the edge over the backdrop", [](BandsTest& t) {
             gv::Node* n = gv::Node::create();
             n->addChild(t.backdrop());
             gv::Sprite* figure = gv::Sprite::create("figure.png");
             figure->setPosition(20, 460);  // on the left and top edges
             n->addChild(figure);
             return n;
         },
         {{E::kLeft, 0, kRed}, {E::kTop, 0, kWhite}}},
        // Moved in from the left (and out past the right): its top and bottom edges still lie
        // on the box's, its left and right ones no longer.
        {"inset from the edge", [](BandsTest& t) { return t.backdrop(410, 240); },
         {{E::kLeft, 0, kBlack}, {E::kRight, 0, kBlack}, {E::kTop, 0, kWhite}, {E::kBottom, 0, kGrey}}},
        // What gives no band colour at all: the bands stay the clear colour.
        {"a part of the picture", [](BandsTest& t) {
             gv::Sprite* s = t.backdrop(200, 240);
             s->setTextureRect({0, 0, 400, 480});
             return s;
         },
         {{E::kLeft, 0, kBlack}, {E::kTop, 0, kBlack}}},
        {"turned a quarter", [](BandsTest& t) {
             gv::Sprite* s = t.backdrop();
             s->setRotation(90);
             return s;
         },
         {{E::kLeft, 0, kBlack}, {E::kTop, 0, kBlack}}},
        {"shrinking as in a transition", [](BandsTest& t) {
             gv::Node* n = gv::Node::create();
             n->addChild(t.backdrop());
             n->setScale(0.9f);
             n->setAnchorPoint({0.5f, 0.5f});
             n->setContentSize({800, 480});
             n->setPosition(400, 240);
             return n;
         },
         {{E::kLeft, 12, kBlack}, {E::kRight, 12, kBlack}}},
        {"a stand-in for a listed picture that is not there", [](BandsTest&) {
             gv::Sprite* s = gv::Sprite::create("gone.png");
             s->setPosition(400, 240);
             return s;
         },
         {{E::kLeft, 0, kBlack}}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.build(*this));
        env_.frames(1);
        const gv::EdgeColours got = bands();
        ASSERT_EQ(got.stops[E::kLeft].size(), 24u);
        ASSERT_EQ(got.stops[E::kTop].size(), 40u);
        for (const Probe& p : c.probes)
            EXPECT_EQ(got.stops[p.edge][p.stop], p.colour) << "edge " << p.edge << ", stop " << p.stop;
    }
}

struct PlaceCase {
    const char* name;
    int width, height;
    gv::BandMesh::Box game;
};

// Every pixel of a band in the colour of the place along the game's edge it lies beside (the
// end stops' colours beyond the game's corners), nothing left out; the game's own pixels those
// of the game drawn alone, and a target the game fills drawn as before.
TEST_F(BandsTest, TheSoftwareRendererFillsTheBandsAroundTheGamesPlace) {
    show(backdrop());
    env_.frames(1);
    draw();
    const gv::Image alone = target_->capture();
    const gv::EdgeColours expected = bands();
    const PlaceCase cases[] = {
        {"wider", 1001, 480, {100, 0, 800, 480}},
        {"taller", 800, 700, {0, 110, 800, 480}},
        {"wider at twice the pixels", 2000, 960, {200, 0, 1600, 960}},
        {"filled", 800, 480, {0, 0, 800, 480}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        useTarget(c.width, c.height);
        target_->setPlacement(c.game.x, c.game.y, c.game.width, c.game.height);
        gv::Director::instance().setOutputSize({static_cast<float>(c.width), static_cast<float>(c.height)});
        // Drawn straight and through a draw list, as the window draws it.
        gv::DrawList list;
        gv::Director::instance().drawScene(list);
        for (int pass = 0; pass < 2; ++pass) {
            target_->clear(kBlue);
            if (pass == 0) gv::Director::instance().drawScene(*target_);
            else list.replay(*target_);
            long wrong = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const bool onGame = x >= c.game.x && x < c.game.x + c.game.width && y >= c.game.y &&
                                        y < c.game.y + c.game.height;
                    if (onGame) continue;
                    const bool beside = x < c.game.x || x >= c.game.x + c.game.width;
                    const gv::Color3B want =
                        beside ? expected.at(x < c.game.x ? E::kLeft : E::kRight,
                                             (static_cast<float>(y - c.game.y) + 0.5f) / static_cast<float>(c.game.height))
                               : expected.at(y < c.game.y ? E::kTop : E::kBottom,
                                             (static_cast<float>(x - c.game.x) + 0.5f) / static_cast<float>(c.game.width));
                    const Pixel got = target_->pixelAt(x, y);
                    if (std::abs(got.r - want.r) > 1 || std::abs(got.g - want.g) > 1 || std::abs(got.b - want.b) > 1) {
                        if (wrong++ == 0) ADD_FAILURE() << "pass " << pass << ": at " << x << ", " << y << " " << got << " for " << want;
                    }
                }
            EXPECT_EQ(wrong, 0) << "pass " << pass << ": band pixels not in their colour";
            if (c.game.width != 800) continue;
            const gv::Image shown = target_->capture();
            long differing = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 800; ++x)
                    for (int k = 0; k < 3; ++k)
                        if (shown.row(y + c.game.y)[(x + c.game.x) * 4 + k] != alone.row(y)[x * 4 + k]) ++differing;
            EXPECT_EQ(differing, 0) << "pass " << pass << ": the game's own pixels";
        }
    }
}

// The runs a renderer fills tile each band exactly, one colour a run, whatever the sizes.
TEST(BandMesh, RunsTileEachBandOnce) {
    gv::EdgeColours bands;
    bands.stops[E::kLeft] = {kRed, kBlue};
    bands.stops[E::kRight] = {kGreen};
    bands.stops[E::kTop] = {kWhite, kBlack, kWhite};
    bands.stops[E::kBottom] = {kGrey};
    const PlaceCase cases[] = {
        {"wide", 1001, 480, {100, 0, 800, 480}},
        {"tall", 333, 701, {0, 250, 333, 200}},
        {"a pixel of band", 801, 480, {0, 0, 800, 480}},
        {"filled", 800, 480, {0, 0, 800, 480}},
        {"nothing to place", 800, 480, {0, 0, 0, 0}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> covered(static_cast<std::size_t>(c.width) * c.height, 0);
        for (const gv::BandMesh::Run& run : gv::BandMesh::runs(bands, c.game, c.width, c.height))
            for (int y = run.y; y < run.y + run.height; ++y)
                for (int x = run.x; x < run.x + run.width; ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < c.width && y < c.height) << x << ", " << y;
                    ++covered[static_cast<std::size_t>(y) * c.width + x];
                }
        long gaps = 0, twice = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool onGame = c.game.width > 0 && x >= c.game.x && x < c.game.x + c.game.width && y >= c.game.y &&
                                    y < c.game.y + c.game.height;
                const int n = covered[static_cast<std::size_t>(y) * c.width + x];
                if (c.game.width <= 0 || onGame) EXPECT_EQ(n, 0) << x << ", " << y;
                else if (n == 0) ++gaps;
                else if (n > 1) ++twice;
            }
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(twice, 0);
    }
}

struct ListCase {
    const char* name;
    bool listed;
    int width, height;
    std::vector<std::size_t> stops;  // left, right, top, bottom
};

// Both forms of an entry give the picture's size (so a stand-in keeps it); edges only where
// every stop reads as a colour.
TEST_F(BandsTest, TheListGivesSizesInEitherFormAndOnlyWellFormedEdges) {
    writeFile("pictures.json", R"({
        "plain.png": [10, 20],
        "backdrop.png": {"size": [30, 40], "edges": {"left": ["#102030", "#A0B0C0"], "bottom": ["#ffffff"]}},
        "odd.png": {"size": [30, 40], "edges": {"left": ["#1020"], "right": "#ffffff", "top": ["#ffffff", 7]}},
        "unsized.png": {"edges": {"left": ["#ffffff"]}},
        "flat.png": {"size": [0, 40]},
        "huge.png": [40000, 10]})");
    const ListCase cases[] = {
        {"plain.png", true, 10, 20, {0, 0, 0, 0}},
        {"backdrop.png", true, 30, 40, {2, 0, 0, 1}},
        {"odd.png", true, 30, 40, {0, 0, 0, 0}},
        {"unsized.png", false, 0, 0, {}},
        {"flat.png", false, 0, 0, {}},
        {"huge.png", false, 0, 0, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        const gv::PictureList::Entry* entry = gv::PictureList::current().find(c.name);
        ASSERT_EQ(entry != nullptr, c.listed);
        gv::Sprite* standIn = gv::Sprite::create(c.name);  // none of them is written
        ASSERT_EQ(standIn != nullptr, c.listed);
        if (!entry) continue;
        EXPECT_EQ(standIn->getContentSize(), gv::Size(static_cast<float>(c.width), static_cast<float>(c.height)));
        for (std::size_t e = 0; e < E::kEdges; ++e) EXPECT_EQ(entry->edges.stops[e].size(), c.stops[e]) << "edge " << e;
    }
    const gv::PictureList::Entry* backdrop = gv::PictureList::current().find("backdrop.png");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->edges.stops[E::kLeft][1], (gv::Color3B{0xa0, 0xb0, 0xc0}));
}

}  // namespace
}  // namespace gvtest
