// A player's walk through every screen around a shift, checking the status code each screen
// sends to the host as it is entered (the dump's "host" field) and the figures it shows.
#include "Session.h"

namespace {

using nlohmann::json;
using play::Session;
using play::sceneOf;

TEST(ScreensHostStatus, EveryScreenReportsItselfOnEntering) {
    TempDir dir;
    Session s(dir / "data");
    s.send("date 2026-03-10 09:00:00\nlaunch");
    json d = s.dump();
    ASSERT_EQ(sceneOf(d), "HelloWorld") << s.err();
    s.send("tap 400 240\nwait 1.5");
    d = s.dump();
    ASSERT_EQ(sceneOf(d), "RQOpeningView");
    EXPECT_EQ(d["host"], json({1}));
    const json* sheet = Scenario::game(d, "RQOpeningView");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->at("accumulatedCash"), 5000);
    EXPECT_EQ(sheet->at("sheetShown"), true);

    struct Step {
        const char* tap;  // picture or text to tap; null: the back key
        const char* scene;
        std::vector<int> host;
    };
    const Step steps[] = {
        {"RQOpeningViewMenuSetting.png", "RQGameSettingView", {2}},
        {nullptr, "RQOpeningView", {1}},
        {"RQOpeningViewMenuRank.png", "RQRankView", {9}},
        {"RQBack.png", "RQOpeningView", {1}},
        {"RQOpeningViewMenuShare.png", "RQOpeningView", {10}},
        {nullptr, "RQOpeningView", {0}},
        {"RQOpeningViewMenuStart.png", "RQPlaceChoosingView", {4}},
        {"Time Limited Mode", "RQTypeChoosingView", {5}},
        {nullptr, "RQPlaceChoosingView", {4}},
        {"Time Limited Mode", "RQTypeChoosingView", {5}},
        {"Easy", "RQGameViewLayer", {6}},
        {"RQGameViewMenuSetting.png", "RQGameViewLayer", {7}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tap ? step.tap : "back key");
        if (step.tap) ASSERT_TRUE(s.tap(d, step.tap)) << "nothing shows " << step.tap;
        else s.send("back\nframes 2");
        d = s.dump();
        EXPECT_EQ(sceneOf(d), step.scene);
        EXPECT_EQ(d["host"], json(step.host));
    }
    const json* menu = Scenario::game(d, "RQGameMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->at("goToHelp"), false);

    // Continue by the back key; the time-limited shift then runs out on its own.
    s.send("back\nwait 185");
    d = s.dump();
    const json* sheetOver = Scenario::game(d, "RQGameOver");
    ASSERT_NE(sheetOver, nullptr);
    EXPECT_EQ(d["host"], json({8}));
    EXPECT_EQ(sheetOver->at("netEarning"), Scenario::game(d, "RQGameViewLayer")->at("shiftEarnings"));
    EXPECT_EQ(d["prefs"]["userDataNum"], 1) << "the shift is in the high-score list";

    s.send("tap 285 90\nframes 2");  // the next area
    d = s.dump();
    EXPECT_EQ(sceneOf(d), "RQPlaceChoosingView");
    EXPECT_EQ(d["host"], json({4}));
}

}  // namespace
