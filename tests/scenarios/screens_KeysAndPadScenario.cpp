// Keys and a pad through the runner's `key` and `pad` lines: every screen entered and left by
// keys alone and by a pad alone, the focus marked in the dump only once a key was used, and a
// whole shift played by the bot through key and pad lines for at least 80 % of what its taps
// take on the same seed.
#include <regex>
#include <string>
#include <vector>

#include "Session.h"

namespace {

using nlohmann::json;
using play::Session;
using play::sceneOf;

const json* focused(const json& d) {
    for (const json& n : d.at("nodes"))
        if (n.contains("focus")) return &n;
    return nullptr;
}

bool shows(const json* n, const std::string& imageOrText) {
    return n && (n->at("image") == imageOrText || n->at("text") == imageOrText);
}

// Walks the focus by `moves`, over and over, until it is on the node showing this, then
// presses; false when three rounds did not find it.
bool pressOn(Session& s, const std::string& imageOrText, const std::vector<std::string>& moves,
             const std::string& press) {
    for (std::size_t i = 0; i < 3 * moves.size(); ++i) {
        if (shows(focused(s.dump()), imageOrText)) {
            s.send(press + "\nframes 2");
            return true;
        }
        s.send(moves[i % moves.size()]);
    }
    return false;
}

struct Way {
    const char* name;
    std::vector<std::string> moves;  // walk the focus over a screen
    const char* press;               // taps what has it
    const char* back;
};

const Way kWays[] = {
    {"Keys", std::vector<std::string>(12, "key Tab"), "key Return", "key Escape"},
    {"Pad", {"pad down", "pad down", "pad down", "pad down", "pad down", "pad right", "pad up", "pad up", "pad up",
             "pad up", "pad up", "pad left"}, "pad a", "pad b"},
};

class KeysAndPad : public ::testing::TestWithParam<Way> {
protected:
    Scenario store;
};

TEST_P(KeysAndPad, EveryScreenIsEnteredAndLeft) {
    const Way& way = GetParam();
    Session s(store.dataDir());
    s.send("date 2026-03-10\nlaunch");
    json d = s.dump();
    ASSERT_EQ(sceneOf(d), "HelloWorld");
    EXPECT_EQ(focused(d), nullptr) << "no focus before a key";
    s.send(way.moves.front() + "\n" + way.press + "\nwait 1.5");
    ASSERT_EQ(sceneOf(s.dump()), "RQOpeningView");
    ASSERT_NE(focused(s.dump()), nullptr) << "the focus goes on to the next screen";

    struct Screen {
        const char* item;   // on the opening view
        const char* scene;  // where it leads
    };
    for (const Screen& screen : {Screen{"RQOpeningViewMenuSetting.png", "RQGameSettingView"},
                                 Screen{"RQOpeningViewMenuRank.png", "RQRankView"},
                                 Screen{"RQOpeningViewMenuHelp.png", "RQGameHelpView"},
                                 Screen{"RQOpeningViewMenuStart.png", "RQPlaceChoosingView"}}) {
        SCOPED_TRACE(screen.scene);
        ASSERT_TRUE(pressOn(s, screen.item, way.moves, way.press));
        ASSERT_EQ(sceneOf(s.dump()), screen.scene);
        s.send(std::string(way.back) + "\nframes 2");
        ASSERT_EQ(sceneOf(s.dump()), "RQOpeningView");
    }
    // On to a shift, its pause menu and back, by the same keys.
    ASSERT_TRUE(pressOn(s, "RQOpeningViewMenuStart.png", way.moves, way.press));
    ASSERT_TRUE(pressOn(s, "Time Limited Mode", way.moves, way.press));
    ASSERT_TRUE(pressOn(s, "Easy", way.moves, way.press));
    s.send("wait 1");
    ASSERT_EQ(sceneOf(s.dump()), "RQGameViewLayer");
    s.send(std::string(way.back) + "\nframes 2");
    d = s.dump();
    ASSERT_NE(Scenario::node(d, "RQGameMenu"), nullptr) << "the back key pauses the shift";
    s.send(std::string(way.back) + "\nframes 2");
    EXPECT_EQ(Scenario::node(s.dump(), "RQGameMenu"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, KeysAndPad, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeysAndPadShift, TheBotByKeysOrAPadTakesAtLeastFourFifthsOfWhatItsTapsTake) {
    auto booked = [](const char* input) {
        Scenario store;
        RunResult run = GrillvaneRun::script("date 2026-03-10 09:30:00\nseed 7\nlaunch\n", store.dataDir(),
                                             {"--autoplay", "400", "--autoplay-mode", "1", "--autoplay-input", input});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::smatch m;
        EXPECT_TRUE(std::regex_search(run.err, m, std::regex("(\\d+) booked"))) << run.err;
        EXPECT_EQ(run.err.find(" 0 moves with no way") != std::string::npos, std::string(input) != "taps") << run.err;
        return m.empty() ? 0 : std::stoi(m[1]);
    };
    const int taps = booked("taps");
    ASSERT_GT(taps, 0);
    for (const char* input : {"keys", "pad"}) EXPECT_GE(booked(input) * 5, taps * 4) << input << " against " << taps;
}

TEST(KeysAndPadShift, APlayerWhoOnlyTapsHasNoFocusInAnyDump) {
    Scenario store;
    RunResult run = store.play("date 2026-03-10\nlaunch\ndump\ntap 400 240\nwait 1.5\ndump\nback\ndump\n");
    for (const json& d : run.dumps) EXPECT_EQ(focused(d), nullptr);
}

}  // namespace
