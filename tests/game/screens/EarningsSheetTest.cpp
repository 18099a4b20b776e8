// The earnings sheet at the end of a shift: thirteen figures at their points, valued at what
// the floor charged, a net equal to what the shift booked, and the two areas that lead on.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/floor/FloorFixture.h"
#include "screens/RQGameOver.h"
#include "stations/RQGameViewDrinkLayer.h"

namespace {

using floortest::Books;
using floortest::booksOnDisk;
using floortest::FloorTest;
using floortest::kLeftmost;

// One above the value used elsewhere: the draw that yields dessert 1 is 8, and so is its index in
// the sold counts.
constexpr int kDessert1 = 9;  // OrderNo
const std::vector<long> kAnyKind{0, 1, 2, 3, 4, 5, 6, 7};

// Label texts by their point in the sheet's own space.
std::map<std::pair<int, int>, std::string> figuresOf(const RQGameOver* sheet) {
    // Coordinates are cut to whole numbers to serve as keys, and a second label at the same point
    // would replace the first. Children that are not labels are skipped.
    std::map<std::pair<int, int>, std::string> out;
    for (const gv::Node* n : sheet->getChildren())
        if (auto* label = dynamic_cast<const gv::Label*>(n)) {
            // Positions can be compared only if the labels share an anchor, here the middle of the
            // left edge. This cannot be an ASSERT, which needs a function returning void.
            EXPECT_EQ(label->getAnchorPoint(), gv::Vec2(0, 0.5f));
            out[{static_cast<int>(label->getPositionX()), static_cast<int>(label->getPositionY())}] = label->getString();
        }
    return out;
}

class EarningsSheetTest : public FloorTest {
protected:
    RQGameOver* endShift(RQGameViewLayer* f) {
        f->gameOver();
        for (gv::Node* n : f->getChildren())
            if (auto* sheet = dynamic_cast<RQGameOver*>(n)) return sheet;
        return nullptr;
    }
    // The sheet once it has stood long enough to lead on.
    RQGameOver* settledSheet(RQGameViewLayer* f) {
        RQGameOver* sheet = endShift(f);
        env.frames(RQGameOver::kSettleFrames);
        return sheet;
    }
    void sendDessert(int table) {
        RQGameViewDrinkLayer* drinks = floor()->getDrinkStation();
        tap(drinks->convertToWorldSpace(drinks->getDessertPosition(1)));
        ASSERT_EQ(drinks->getHighLightType(), RQGameViewDrinkLayer::kDessert1);
        tap(clothPosition(table));
    }
    bool moneyLiesAt(int table) {
        const gv::Node* n = floor()->getChildByTag(10 + table);
        return n && n->imageName() == "RQMoney.png";
    }
};

TEST_F(EarningsSheetTest, EmptyShiftShowsZeroInAllThirteenPlaces) {
    RQGameViewLayer* f = startShift();
    // Empties the record of what starting the shift sent, so that the 8 checked at the end comes
    // from ending it.
    gv::HostBridge::instance().takeRecorded();
    RQGameOver* sheet = endShift(f);
    ASSERT_NE(sheet, nullptr);
    const std::map<std::pair<int, int>, std::string> expected = {
        {{250, 355}, "0"}, {{250, 308}, "0"}, {{250, 261}, "0"}, {{250, 214}, "0"}, {{250, 167}, "0"},
        {{410, 345}, "0"}, {{410, 277}, "0"}, {{410, 209}, "0"}, {{410, 141}, "0"}, {{575, 345}, "0"},
        {{575, 274}, "0"}, {{575, 214}, "0"}, {{575, 154}, "0"},
    };
    EXPECT_EQ(figuresOf(sheet), expected);
    EXPECT_EQ(sheet->getPosition(), gv::Vec2(0, -20)) << "the filled sheet sits 20 lower";
    EXPECT_EQ(gv::HostBridge::instance().takeRecorded(), (std::vector<int>{8}));
}

TEST_F(EarningsSheetTest, FiguresAreValuedAtTheFloorsPrices) {
    int sold[14] = {};
    int wasted[10] = {};
    sold[0] = 2;   // burger 1 at 14
    sold[3] = 1;   // burger 4 at 20
    sold[4] = 1;   // soda at 8
    sold[6] = 1;   // coffee at 16
    sold[7] = 2;   // fries at 16
    sold[8] = 1;   // dessert 1 at 10
    sold[10] = 3;  // dessert 3 at 10
    sold[12] = 1;  // hot dog 2 at 12
    sold[13] = 2;  // hot dog 3 at 14
    wasted[0] = 1;  // top bun at 2
    wasted[4] = 2;  // steaks at 3
    wasted[7] = 3;  // a hot-dog material at 1: not shown on its own, but charged in the net
    RQGameOver* sheet = RQGameOver::create();
    ASSERT_NE(sheet, nullptr);
    sheet->showEarning(sold, wasted);
    // Burgers make 2 · 14 + 20 = 48, drinks 8 + 16 = 24, fries 32, desserts 10 and 30, hot dogs 12
    // + 2 · 14 = 40: together 184, less 11 of waste, is 173.
    const int net = 48 + 24 + 32 + 10 + 30 + 40 - 2 - 6 - 3;
    const std::map<std::pair<int, int>, std::string> expected = {
        {{250, 355}, "-2"},  {{250, 308}, "0"},  {{250, 261}, "0"},  {{250, 214}, "0"},
        {{250, 167}, "-6"},  {{410, 345}, "48"}, {{410, 277}, "32"}, {{410, 209}, "24"},
        {{410, 141}, "10"},  {{575, 345}, "0"},  {{575, 274}, "30"}, {{575, 214}, "40"},
        {{575, 154}, std::to_string(net)},
    };
    EXPECT_EQ(figuresOf(sheet), expected);
    EXPECT_EQ(sheet->getNetEarning(), net);
}

TEST_F(EarningsSheetTest, NetOfARealShiftEqualsWhatTheShiftBooked) {
    // Two customers in turn, each wanting dessert 1.
    const floortest::Draw anyKind{8, kAnyKind}, dessert1{14, {kDessert1 - 1}};
    // Looks for a seed under which both customers want dessert 1, whatever their kind. It counts
    // on four draws in this order, kind then dish for each customer, so a change to the game's
    // draws can break the test.
    const long seed = floortest::seedFor({anyKind, dessert1, anyKind, dessert1});
    RQGameViewLayer* f = startShift(0, 0, seed);
    // Read after the shift has started, so the differences below hold only what happens during it.
    const Books before = booksOnDisk(env.dataDir);
    const int first = kLeftmost, beside = kLeftmost - 1;

    ASSERT_TRUE(waitSeated(first));
    tap(f->getChildByTag(1)->getPosition());  // the drink station
    sendDessert(first);
    ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(first); }, 2));
    ASSERT_TRUE(waitSeated(beside));
    sendDessert(beside);
    ASSERT_TRUE(advanceUntil([&] { return moneyLiesAt(beside); }, 2));
    tap(clothPosition(first));  // collected; the money beside is left lying when the shift ends
    f->wastedMaterialIncreased(4);
    f->wastedMaterialIncreased(7);

    RQGameOver* sheet = endShift(f);
    ASSERT_NE(sheet, nullptr);
    const Books after = booksOnDisk(env.dataDir);
    // The one collected dessert brings 10, the two wasted materials cost 3 and 1, which leaves 6;
    // the 10 still lying on the table counts nowhere.
    EXPECT_EQ(sheet->getNetEarning(), 10 - 3 - 1);
    EXPECT_EQ(sheet->getNetEarning(), after.todaysMoney - before.todaysMoney);
    EXPECT_EQ(sheet->getNetEarning(), after.totalMoney - before.totalMoney);
    EXPECT_EQ(sheet->getDessertRevenue(1), 10) << "only the collected dessert is sold";
    EXPECT_EQ(sheet->getWasteAmount(4), -3);
    // The shift goes into the high-score list with the same figure.
    EXPECT_EQ(gv::PreferenceStore::instance().getInt("Score1"), sheet->getNetEarning());
}

TEST_F(EarningsSheetTest, AreasLeadToTheModeChoiceOrANewShiftEdgesIncluded) {
    enum Lead { kStays, kModeChoice, kNewShift };
    struct Case {
        gv::Vec2 at;
        Lead lead;
    };
    const Case cases[] = {
        {{210, 25}, kModeChoice},  {{360, 155}, kModeChoice}, {{285, 90}, kModeChoice},
        {{420, 25}, kNewShift},    {{570, 155}, kNewShift},   {{209.5f, 90}, kStays},
        {{360.5f, 90}, kStays},    {{285, 155.5f}, kStays},   {{419.5f, 90}, kStays},
        {{570.5f, 90}, kStays},    {{495, 24.5f}, kStays},    {{400, 300}, kStays},
    };
    // The areas' own edges: no touch slop to forgive a miss.
    gv::Director::instance().setTouchSlop(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        RQGameViewLayer* f = startShift();
        ASSERT_NE(settledSheet(f), nullptr);
        journalLines();
        tap(c.at);
        env.frames(1);
        const std::vector<std::string> audio = journalLines();
        switch (c.lead) {
            case kModeChoice:
                EXPECT_STREQ(env.scene()->getChildren().front()->className(), "RQPlaceChoosingView");
                EXPECT_TRUE(contains(audio, "music bkMusic.mp3 loop"));
                break;
            case kNewShift:
                ASSERT_NE(floor(), nullptr);
                EXPECT_NE(floor(), f);
                EXPECT_FALSE(floor()->getIsGameOver());
                EXPECT_TRUE(contains(audio, "music stop"));
                break;
            case kStays:
                EXPECT_EQ(floor(), f);
                EXPECT_TRUE(audio.empty());
                break;
        }
    }
}

TEST_F(EarningsSheetTest, TouchesOutsideTheAreasNeverReachTheFloor) {
    RQGameViewLayer* f = startShift();
    ASSERT_NE(endShift(f), nullptr);
    const int station = f->getCurrentStation();
    tap(f->getChildByTag(0)->getPosition());  // the fries button, left of both areas
    EXPECT_EQ(f->getCurrentStation(), station);
}

TEST_F(EarningsSheetTest, NextAreaKeepsSilenceWhenMusicIsOff) {
    gv::PreferenceStore::instance().setBool("hasMusic", false);
    RQGameViewLayer* f = startShift();
    ASSERT_NE(settledSheet(f), nullptr);
    journalLines();
    tap({285, 90});
    env.frames(1);
    EXPECT_STREQ(env.scene()->getChildren().front()->className(), "RQPlaceChoosingView");
    EXPECT_FALSE(contains(journalLines(), "bkMusic.mp3"));
}

TEST_F(EarningsSheetTest, BackKeyStartsANewShiftAndLeavesTheMusicOn) {
    RQGameViewLayer* f = startShift();
    ASSERT_NE(settledSheet(f), nullptr);
    journalLines();
    gv::Log::instance().take();
    gv::Director::instance().backKey();
    env.frames(1);
    ASSERT_NE(floor(), nullptr);
    EXPECT_NE(floor(), f);
    EXPECT_FALSE(contains(journalLines(), "music stop"));
    const auto log = gv::Log::instance().take();
    EXPECT_NE(std::find(log.begin(), log.end(), "Android- KeyBackClicked!"), log.end());
}

}  // namespace

// What the player does at the sheet, by a tap, the back key, or keys or a pad (a key or button
// that first only shows the focus comes before the press).
struct SheetInput {
    const char* name;
    std::vector<std::string> lines;  // "tap X Y", "back", "key NAME" or "pad BUTTON"
};

const SheetInput kSheetInputs[] = {
    {"a tap on Next", {"tap 285 90"}},
    {"a tap on Again", {"tap 495 90"}},
    {"the back key", {"back"}},
    {"Tab, then Return on Next", {"key Tab", "key Return"}},
    {"Escape", {"key Escape"}},
    {"the d-pad, then A", {"pad right", "pad a"}},
    {"the pad's B", {"pad b"}},
    {"the pad's Start", {"pad start"}},
};

// For its first 0.6 s the sheet takes everything and leads nowhere, so a player tapping
// through the shift's last second sees the earnings; from then on the same input leads on.
TEST_F(EarningsSheetTest, ForItsFirstSixTenthsOfASecondTheSheetLeadsNowhere) {
    gv::Director& director = gv::Director::instance();
    auto give = [&](const SheetInput& input) {
        for (const std::string& line : input.lines) {
            std::istringstream words(line);
            std::string verb, what;
            float x = 0, y = 0;
            words >> verb;
            if (verb == "tap") {
                words >> x >> y;
                tap({x, y});
            } else if (verb == "back") {
                director.backKey();
            } else if (words >> what; verb == "key") {
                director.key(what, false);
            } else {
                director.padButton(*gv::InputBindings::padButton(what));
            }
        }
    };
    for (const SheetInput& input : kSheetInputs) {
        SCOPED_TRACE(input.name);
        RQGameViewLayer* f = startShift();
        RQGameOver* sheet = endShift(f);
        ASSERT_NE(sheet, nullptr);
        unsigned shown = 0;  // frames since the sheet came on
        for (unsigned at : {0u, RQGameOver::kSettleFrames - 1}) {
            env.frames(at - shown);
            give(input);
            env.frames(1);
            shown = at + 1;
            ASSERT_EQ(floor(), f) << "given " << at << " frames after the sheet came on";
        }
        give(input);
        env.frames(1);
        EXPECT_NE(floor(), f) << "settled, the sheet leads on";
    }
}

// A finger already down when the shift ends, lifted on an area once the sheet has settled,
// began before the sheet was shown: it leads nowhere.
TEST_F(EarningsSheetTest, ATouchThatBeganBeforeTheSheetLeadsNowhere) {
    RQGameViewLayer* f = startShift();
    gv::Director& director = gv::Director::instance();
    director.touchBegan(0, {285, 90});
    ASSERT_NE(endShift(f), nullptr);
    env.frames(RQGameOver::kSettleFrames);
    director.touchEnded(0, {285, 90});
    env.frames(1);
    EXPECT_EQ(floor(), f);
}
