// The runner told to end by a signal (SIGTERM, SIGINT, SIGHUP) while it waits for its next line
// or plays frames: the run ends as `quit` ends it (the books closed, their log folded into
// User.db, the preferences written), exit 128 + the signal's number, and the next start finds
// every booking. A SIGINT the parent set to be ignored stays ignored.
#include <csignal>

#include "Session.h"

namespace {

using nlohmann::json;
using play::Session;

constexpr const char* kDay = "2026-03-10";

struct EndCase {
    const char* name;
    int signal;
    const char* playing;  // sent just before the signal; empty: the runner waits for a line
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunnerTold : public ::testing::TestWithParam<EndCase> {};

// Every book and setting as the run left them.
void expectEndedAsAtQuit(Scenario& store, const json& books) {
    const std::string data = store.dataDir();
    EXPECT_FALSE(std::filesystem::exists(data + "/User.db-wal")) << "the books' log was left unfolded";
    std::ifstream file(data + "/preferences.json");
    const json prefs = json::parse(file, nullptr, false);
    EXPECT_EQ(prefs.value("totalMoney", -1), books["db"]["playerCash"][0][1]) << prefs.dump();
    RunResult again = store.play(std::string("date ") + kDay + " 12:00:00\ndump\n");
    ASSERT_FALSE(again.dumps.empty());
    EXPECT_EQ(again.last()["db"], books["db"]);
}

TEST_P(RunnerTold, EndsTheRunAsQuitDoes) {
    const EndCase& c = GetParam();
    Scenario store;
    json books;
    {
        Session game(store.dataDir());
        ASSERT_EQ(play::wasteABun(game, kDay), "") << game.err();
        books = game.dump();
        ASSERT_LT(books["db"]["playerCash"][0][1].get<long long>(), 5000);
        // Frames the game would play for years: only the signal ends them.
        if (*c.playing) game.send(c.playing);
        ASSERT_TRUE(game.signal(c.signal));
        EXPECT_EQ(game.end(), 128 + c.signal) << game.err();
    }
    expectEndedAsAtQuit(store, books);
}

INSTANTIATE_TEST_SUITE_P(Signals, RunnerTold,
                         ::testing::Values(EndCase{"TermWaitingForALine", SIGTERM, ""},
                                           EndCase{"IntWaitingForALine", SIGINT, ""},
                                           EndCase{"HupWaitingForALine", SIGHUP, ""},
                                           EndCase{"TermInFrames", SIGTERM, "frames 4294967295"},
                                           EndCase{"IntInFrames", SIGINT, "frames 4294967295"},
                                           EndCase{"HupInFrames", SIGHUP, "frames 4294967295"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bot stops between two frames too; what it booked is in the books and in their copy.
TEST(RunnerTold, TheBotStopsAndItsBookingsAreKept) {
    Scenario store;
    const std::string data = store.dataDir(), script = data + "-day.gvs";
    std::ofstream(script) << "date " << kDay << " 09:00:00\nseed 7\n";
    ChildProcess game({GrillvaneRun::program(), "--headless", "--data-dir", data, "--res-dir", GV_RES_DIR, "--script",
                       script, "--autoplay", "10000000"});
    ASSERT_TRUE(game.waitForErr("grillvane: booked ")) << game.err();
    ASSERT_TRUE(game.signal(SIGTERM));
    EXPECT_EQ(game.wait(), 128 + SIGTERM) << game.err().substr(game.err().size() > 2000 ? game.err().size() - 2000 : 0);
    EXPECT_FALSE(std::filesystem::exists(data + "/User.db-wal"));
    RunResult again = store.play(std::string("date ") + kDay + " 12:00:00\ndump\n");
    ASSERT_FALSE(again.dumps.empty());
    const json& db = again.last()["db"];
    const long long cash = db["playerCash"][0][1];
    ASSERT_EQ(db["gameInfo"].size(), 1u) << db.dump();
    EXPECT_EQ(cash, 5000 + db["gameInfo"][0][3].get<long long>()) << "the cash and the day's row";
    EXPECT_EQ(again.last()["prefs"]["totalMoney"], cash);
}

// Started as a background job of a shell script, the runner has SIGINT ignored, as the shell
// meant: it plays on.
TEST(RunnerTold, KeepsASigintItsParentIgnored) {
    Scenario store;
    Session game(store.dataDir(), ChildProcess::Start{{}, {}, {}, {SIGINT}});
    game.send(std::string("date ") + kDay + "\nlaunch");
    ASSERT_TRUE(game.dump().contains("scene")) << game.err();
    ASSERT_TRUE(game.signal(SIGINT));
    EXPECT_TRUE(game.dump().contains("scene")) << "the run ended on a SIGINT it should ignore\n" << game.err();
    game.send("quit");
    EXPECT_EQ(game.end(), 0) << game.err();
}

}  // namespace
