// The store's first days: the intro on the very first launch, the opening view afterwards,
// and the daily ledger growing by one row per new day.
#include "Scenario.h"

namespace {

using nlohmann::json;

TEST(FirstDays, IntroOnceThenTheOpeningViewAndOneLedgerRowPerDay) {
    Scenario store;
    RunResult first = store.play("date 2026-03-10\ndump\ntap 400 240\nwait 1.5\ndump\n");
    ASSERT_EQ(first.dumps.size(), 2u);
    EXPECT_EQ(first.dumps[0]["scene"], "HelloWorld");
    EXPECT_EQ(first.dumps[1]["scene"], "RQOpeningView");
    EXPECT_EQ(first.dumps[0]["db"]["storeInfo"], json({{1, 3, 10, 1, 2026}}));

    RunResult sameDay = store.play("date 2026-03-10 18:00:00\ndump\n");
    EXPECT_EQ(sameDay.last()["scene"], "RQOpeningView");
    EXPECT_EQ(sameDay.last()["db"]["gameInfo"].size(), 1u);

    RunResult nextDay = store.play("date 2026-03-11\ndump\n");
    const json& db = nextDay.last()["db"];
    EXPECT_EQ(db["gameInfo"], json({{1, 3, 10, 0, 2026}, {2, 3, 11, 0, 2026}}));
    EXPECT_EQ(db["storeInfo"][0][3], 2);
    EXPECT_EQ(nextDay.last()["prefs"]["totalMoney"], 5000);
}

}  // namespace
