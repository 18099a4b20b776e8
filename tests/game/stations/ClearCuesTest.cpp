// The clear cues: with the setting on, a mark of doneness on the steaks, the sausage batch and
// the fries as they cook, and an outline over every selection marker and the lit station
// button; with it off (the default) not one node of them.
#include <string>
#include <vector>

#include "GrillFixture.h"
#include "StationFixture.h"
#include "data/PreferenceKeys.h"
#include "stations/ClearCues.h"
#include "stations/RQChips.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQKitchen.h"

namespace {

// The mark's picture on an item, or "" when it has none.
std::string markOn(const gv::Node* item) {
    const gv::Node* mark = item ? item->getChildByTag(ClearCues::kMarkTag) : nullptr;
    return mark ? mark->imageName() : "";
}

// Every node under `root` showing a picture of the clear cues.
int cueNodesUnder(const gv::Node* root) {
    int n = 0;
    for (const gv::Node* child : root->getChildren()) {
        const std::string image = child->imageName();
        n += image.rfind("RQCue", 0) == 0 || image.find("Outline.png") != std::string::npos;
        n += cueNodesUnder(child);
    }
    return n;
}

void setClearCues(bool on) { gv::PreferenceStore::instance().setBool(prefs::kClearCues, on); }

constexpr const char* kRaw = "RQCueRaw.png";
constexpr const char* kCooked = "RQCueCooked.png";
constexpr const char* kBurnt = "RQCueBurnt.png";

using grilltest::H;

class GrillCues : public grilltest::StationTest {};

// Raw on the heat, cooked once the side cooking is done (time to turn it, then to serve it),
// raw again on the turned side, burnt from the moment either side burns, whatever comes after.
TEST_F(GrillCues, TheSteakIsMarkedAsTheSideOnTheHeatCooks) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "clear cues on" : "clear cues off");
        setClearCues(on);
        freshStation();
        RQSteak* steak = grillSteak(H::kUpperSteak);
        RQSteak* burning = grillSteak(H::kLowerSteak);
        ASSERT_TRUE(steak && burning);
        const auto expect = [&](RQSteak* s, const char* mark) {
            EXPECT_EQ(markOn(s->getPortrait()), on ? mark : "") << s->getPictureName();
        };
        expect(steak, kRaw);
        env.wait(7.5);
        expect(steak, kRaw);
        env.wait(1);
        expect(steak, kCooked);
        swipe(steak->getPortrait()->getPosition(), {20, 0});
        ASSERT_TRUE(steak->getIsSecondSide());
        expect(steak, kRaw);
        env.wait(8);  // the turn takes 2 s: the second side at 6 s, the other steak's first at 16
        expect(steak, kRaw);
        expect(burning, kBurnt);
        swipe(burning->getPortrait()->getPosition(), {20, 0});
        expect(burning, kBurnt);
        env.wait(3);
        expect(steak, kCooked);
        expect(burning, kBurnt);
        env.wait(7);
        expect(steak, kBurnt);
        EXPECT_EQ(cueNodesUnder(station) > 0, on);
    }
}

// A done steak keeps its mark on the saucer, moving with it; one taken straight from the
// container is marked raw.
TEST_F(GrillCues, ASteakOnASaucerKeepsItsMark) {
    setClearCues(true);
    grill.cookBothDone();
    RQSteak* done = station->getFirstSteak();
    ASSERT_NE(done, nullptr);
    grill.addLayer(H::kHamburgContainer, H::kBreadBottom);
    grill.addLayer(H::kHamburgContainer, H::kDoneSteak, H::kUpperSteak);
    EXPECT_EQ(markOn(done->getPortrait()), kCooked);
    const gv::Node* mark = done->getPortrait()->getChildByTag(ClearCues::kMarkTag);
    const gv::Vec2 at = mark->getParent()->convertToWorldSpace(mark->getPosition());
    const gv::Vec2 saucer = station->convertToWorldSpace(station->getContainerPosition(H::kHamburgContainer));
    EXPECT_LT(at.distance(saucer), 60) << "the mark came along";

    tapItem(H::kSteakContainer);
    tapItem(H::kHotDogContainer);
    env.wait(0.5);
    const auto sprites = station->getBurgerSprites(H::kHotDogContainer);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(markOn(static_cast<RQSteak*>(sprites.front())->getPortrait()), kRaw);
}

// One mark for the batch, on its top sausage (the last one taken): raw while the batch cooks,
// cooked once it is done.
TEST_F(GrillCues, TheSausageBatchIsMarkedOnce) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "clear cues on" : "clear cues off");
        setClearCues(on);
        freshStation();
        tapAt(station->getSausageContainerPosition());
        ASSERT_EQ(station->getSausageCount(), static_cast<std::size_t>(H::kSausageCount));
        EXPECT_EQ(markOn(station->getSausage(0)), on ? kRaw : "");
        env.wait(10.1);
        ASSERT_TRUE(station->getIsSausageCooked());
        EXPECT_EQ(markOn(station->getSausage(0)), on ? kCooked : "");
        EXPECT_EQ(cueNodesUnder(station), on ? 1 + 1 : 0) << "the mark and the grill's selection outline";
        for (std::size_t i = 1; i < station->getSausageCount(); ++i) EXPECT_EQ(markOn(station->getSausage(i)), "");
    }
}

// Every marker a station can show carries the outline of its own picture, of its size, while
// the setting is on; and nothing while it is off.
TEST(StationCues, EveryMarkerCarriesItsOutline) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "clear cues on" : "clear cues off");
        gvtest::TestEnv env;
        setClearCues(on);
        gv::Scene* scene = gv::Scene::create();
        RQStationLayer* stations[] = {H::create(), RQGameViewChipsLayer::create(), RQGameViewDrinkLayer::create()};
        for (RQStationLayer* s : stations) scene->addChild(s);
        env.run(scene);
        int shown = 0;
        for (RQStationLayer* s : stations)
            for (int code = 0; code < 32; ++code) {
                s->showHighLight(code);
                gv::Sprite* marker = s->getHighLightSprite();
                if (marker) {
                    ++shown;
                    SCOPED_TRACE(marker->imageName());
                    const gv::Node* outline = marker->getChildByTag(ClearCues::kOutlineTag);
                    ASSERT_EQ(outline != nullptr, on);
                    if (outline) {
                        EXPECT_EQ(outline->imageName(), ClearCues::outlinePicture(marker->imageName()));
                        EXPECT_EQ(outline->getContentSize(), marker->getContentSize());
                        EXPECT_EQ(outline->getPosition(),
                                  gv::Vec2(marker->getContentSize().width / 2, marker->getContentSize().height / 2));
                    }
                }
                s->removeHighLight();
            }
        EXPECT_GE(shown, 20) << "every station's markers were shown";
    }
}

// The station in view: its lit button is outlined, and the outline moves with the light.
TEST(StationCues, TheLitStationButtonIsOutlined) {
    gvtest::TestEnv env;
    setClearCues(true);
    gv::Scene* scene = gv::Scene::create();
    gv::Layer* floor = gv::Layer::create();
    scene->addChild(floor);
    env.run(scene);
    constexpr int kFirstButtonTag = 0;
    RQKitchen kitchen(floor, kFirstButtonTag, RQKitchen::Use::kShift);
    kitchen.buildStations();
    kitchen.placeButtons();
    const auto outlined = [&](RQKitchen::Station s) {
        const gv::Node* button = floor->getChildByTag(kFirstButtonTag + s);
        return button && button->getChildByTag(ClearCues::kOutlineTag) != nullptr;
    };
    EXPECT_TRUE(outlined(RQKitchen::kGrill));
    EXPECT_FALSE(outlined(RQKitchen::kFries));
    kitchen.show(RQKitchen::kFries);
    EXPECT_FALSE(outlined(RQKitchen::kGrill));
    EXPECT_TRUE(outlined(RQKitchen::kFries));
    EXPECT_FALSE(outlined(RQKitchen::kDrink));
}

class FriesCues : public friestest::StationTest<RQGameViewChipsLayer> {
protected:
    // A new station in the scene, in view, the fries container selected (as it comes into view).
    void freshStation() {
        scene->removeChild(station);
        station = RQGameViewChipsLayer::create();
        ASSERT_NE(station, nullptr);
        scene->addChild(station);
        station->setIsRunInBackground(false);
        station->getFocus();
    }
};

// Raw from the moment the batch lands in the oil, cooked when it is lifted out, the mark
// lifted with it and drawn over the frying bar; boxed, the batch goes with its mark.
TEST_F(FriesCues, TheBatchIsMarkedRawWhileItFriesAndCookedWhenLifted) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "clear cues on" : "clear cues off");
        setClearCues(on);
        freshStation();
        tapAt(station->getPanPosition(1));
        RQChips* chips = station->getChips(1);
        ASSERT_NE(chips, nullptr);
        EXPECT_EQ(markOn(chips), "") << "in the air";
        wait(0.3);
        EXPECT_EQ(markOn(chips), on ? kRaw : "");
        if (on) {
            EXPECT_GT(chips->getChildByTag(ClearCues::kMarkTag)->getZOrder(), chips->getFryBar()->getZOrder());
        }
        wait(16);
        ASSERT_TRUE(chips->getChipsHasCooked());
        wait(0.2);
        EXPECT_EQ(markOn(chips), on ? kCooked : "");
        if (on) {
            const gv::Node* mark = chips->getChildByTag(ClearCues::kMarkTag);
            const gv::Size size = chips->getPortrait()->getContentSize();
            EXPECT_EQ(mark->getPosition(),
                      chips->getPortraitPos() + gv::Vec2(size.width / 2, size.height / 2) + RQChips::kCueOffset);
        }
        tapAt(station->getCushionPosition(1));
        wait(0.5);
        EXPECT_EQ(station->getChips(1), nullptr) << "boxed";
        EXPECT_EQ(cueNodesUnder(station), on ? 1 : 0) << "only the box's selection outline";
    }
}

}  // namespace
