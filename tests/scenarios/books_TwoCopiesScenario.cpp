// Two copies of the game on one data folder, in either order: the one that came second is told
// in plain words who has the books, ends with exit code 3 and changes nothing in the folder;
// every booking of the one that plays is in the books exactly once.
#include "FolderBytes.h"
#include "Session.h"

namespace {

using nlohmann::json;
using play::Session;

long long cashOf(const json& dump) { return dump["db"]["playerCash"][0][1].get<long long>(); }

// A second copy started on the folder while `holder` plays there.
void expectRefused(const std::string& data, pid_t holder) {
    const auto before = folderBytes(data);
    RunResult second = GrillvaneRun::script("date 2026-03-10 12:00:00\nframes 5\ndump\n", data);
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.dumps.empty());
    const auto said = second.runnerErrors();
    ASSERT_EQ(said.size(), 1u) << second.err;
    EXPECT_EQ(said[0], "grillvane: the books in " + data + " are open in another copy of the game (process " +
                           std::to_string(holder) + ", grillvane): play there, or close it and start again");
    EXPECT_EQ(folderBytes(data), before) << "the second copy changed the folder";
}

TEST(TwoCopies, TheSecondIsToldAndNoBookingIsLostOrCountedTwice) {
    Scenario store;
    const std::string data = store.dataDir();
    long long charge = 0;
    {
        Session first(data);
        ASSERT_EQ(play::wasteABun(first, "2026-03-10"), "") << first.err();
        charge = 5000 - cashOf(first.dump());
        ASSERT_GT(charge, 0);
        expectRefused(data, first.pid());
        // The first plays on: its next booking is written once.
        ASSERT_EQ(play::throwABunAway(first), "") << first.err();
        EXPECT_EQ(cashOf(first.dump()), 5000 - 2 * charge);
    }
    {
        // The other way round: the copy that was refused plays once the first has ended.
        Session second(data);
        ASSERT_EQ(play::wasteABun(second, "2026-03-10"), "") << second.err();
        EXPECT_EQ(cashOf(second.dump()), 5000 - 3 * charge);
        expectRefused(data, second.pid());
    }
    RunResult after = store.play("date 2026-03-10 12:00:00\ndump\n");
    ASSERT_FALSE(after.dumps.empty());
    const json& books = after.last();
    EXPECT_EQ(cashOf(books), 5000 - 3 * charge);
    EXPECT_EQ(books["db"]["gameInfo"], json({{1, 3, 10, -3 * charge, 2026}}));
    EXPECT_EQ(books["prefs"]["totalMoney"], 5000 - 3 * charge);
    EXPECT_FALSE(std::filesystem::exists(data + "/User.db.pending"));
}

}  // namespace
