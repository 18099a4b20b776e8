// Booking money into the day's row and "totalMoney", and the ledger reads the screens use.
#include <climits>

#include "DataTestSupport.h"
#include "data/PreferenceKeys.h"
#include "gv/Engine.h"

#include <nlohmann/json.hpp>

namespace {

using datatest::Rows;

class BookingTest : public datatest::StoreTest {
protected:
    int totalMoney() const { return gv::PreferenceStore::instance().getInt(prefs::kTotalMoney, 0); }
    // What another reader of preferences.json finds there now.
    long long totalMoneyInTheFile() const {
        const nlohmann::json file =
            nlohmann::json::parse(datatest::readWhole(env.dataDir + "/preferences.json"), nullptr, false);
        return file.is_object() ? file.value(prefs::kTotalMoney, -1LL) : -1;
    }
};

TEST_F(BookingTest, BookingsAddUpInTodaysRowAndTheCash) {
    launchAt(2026, 3, 10);
    EXPECT_TRUE(DailyLedger::book(30));
    EXPECT_TRUE(DailyLedger::book(16));
    EXPECT_TRUE(DailyLedger::book(-3));  // waste charge

    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 43}}));
    EXPECT_EQ(DailyLedger::todaysMoney(), 43);
    EXPECT_EQ(totalMoney(), 5043);
    // Durable: what the store holds on disk matches.
    EXPECT_EQ(datatest::sqliteCli(dbPath(), "select cash from playerCash"), "5043\n");
    // The copy in preferences.json follows within a while of play.
    env.wait(DailyLedger::kCopySeconds + 1);
    EXPECT_EQ(totalMoneyInTheFile(), 5043);
}

// Whatever the time since the last booking, the file holds the books' cash the moment the
// game goes to the background or its run ends.
TEST_F(BookingTest, TheFileCopyOfTheCashIsWholeInTheBackgroundAndAtTheEnd) {
    const std::pair<const char*, void (*)()> moments[] = {{"background", app::enterBackground},
                                                          {"end of the run", app::shutdown}};
    int booked = 0;
    for (const auto& [what, moment] : moments) {
        SCOPED_TRACE(what);
        launchAt(2026, 3, 10);
        ASSERT_TRUE(DailyLedger::book(25));
        booked += 25;
        moment();
        EXPECT_EQ(totalMoneyInTheFile(), 5000 + booked);
        EXPECT_EQ(datatest::sqliteCli(dbPath(), "select cash from playerCash"), std::to_string(5000 + booked) + "\n");
    }
}

TEST_F(BookingTest, WasteCanTakeTheDayAndTheCashBelowZero) {
    launchAt(2026, 3, 10);
    EXPECT_TRUE(DailyLedger::book(-5003));
    EXPECT_EQ(DailyLedger::todaysMoney(), -5003);
    EXPECT_EQ(DailyLedger::cash(), -3);
    EXPECT_EQ(totalMoney(), -3);
}

// Near the bounds of the cash a booking adds what fits, said once; the cash stays a whole
// number in the books and the int copy stays at its top, never wrapped.
TEST_F(BookingTest, TheCashStopsAtItsBoundsWithOneLine) {
    struct Case {
        const char* what;
        std::int64_t start;
        std::vector<int> amounts;
        std::int64_t end;
        int copy;
        int dayMoved;
    };
    const std::int64_t top = DailyLedger::kMaxCash;
    const Case cases[] = {
        {"up to the top", top - 10, {38, 5, -3, 4}, top, INT_MAX, 10 + 0 - 3 + 3},
        {"down to the bottom", -top + 2, {-5, -1, 3}, -top + 3, INT_MIN, -2 + 0 + 3},
    };
    launchAt(2026, 3, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DBHandler::resetShared();
        datatest::sqliteCli(dbPath(), "update playerCash set cash=" + std::to_string(c.start));
        launchAt(2026, 3, 10);
        gv::Log::instance().take();
        const int dayBefore = DailyLedger::todaysMoney();
        for (int amount : c.amounts) EXPECT_TRUE(DailyLedger::book(amount));
        EXPECT_EQ(DailyLedger::cash(), c.end);
        EXPECT_EQ(datatest::sqliteCli(dbPath(), "select typeof(cash), cash from playerCash"),
                  "integer|" + std::to_string(c.end) + "\n");
        EXPECT_EQ(DailyLedger::todaysMoney() - dayBefore, c.dayMoved) << "the day's row took what the cash took";
        EXPECT_EQ(totalMoney(), c.copy);
        const std::string log = nlohmann::json(gv::Log::instance().take()).dump();
        const std::size_t said = log.find("the most the books");
        EXPECT_NE(said, std::string::npos) << log;
        EXPECT_EQ(log.find("the most the books", said + 1), std::string::npos) << "said once: " << log;
    }
}

TEST_F(BookingTest, ShiftPastMidnightStartsTheNewDayAndRollsTheWindow) {
    launchAt(2026, 1, 15);
    launchAt(2026, 2, 14, 23);
    ASSERT_TRUE(DailyLedger::book(20));
    setDate(2026, 2, 15, 0);  // 15 January falls out of the window today
    ASSERT_TRUE(DailyLedger::book(14));
    EXPECT_EQ(ledger(), (Rows{{2026, 2, 14, 20}, {2026, 2, 15, 14}}));
    EXPECT_EQ(storedCount(), 2);

    setDate(2026, 2, 16, 0);
    ASSERT_TRUE(DailyLedger::book(-2));
    EXPECT_EQ(ledger(), (Rows{{2026, 2, 14, 20}, {2026, 2, 15, 14}, {2026, 2, 16, -2}}));
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(DailyLedger::newestDay(), (DailyLedger::Date{2026, 2, 16}));
    EXPECT_EQ(DailyLedger::oldestDay(), (DailyLedger::Date{2026, 2, 14}));
    EXPECT_EQ(totalMoney(), 5032);
}

TEST_F(BookingTest, RollForTodayAddsTheDayOnce) {
    launchAt(2026, 3, 10);
    setDate(2026, 3, 11);
    EXPECT_TRUE(DailyLedger::rollForToday());
    EXPECT_FALSE(DailyLedger::rollForToday());
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 0}, {2026, 3, 11, 0}}));
    EXPECT_EQ(DailyLedger::dayCount(), 2);
    EXPECT_EQ(DailyLedger::openingDay(), (DailyLedger::Date{2026, 3, 10}));
}

TEST_F(BookingTest, EmptyLedgerReadsAsNothing) {
    EXPECT_EQ(DailyLedger::dayCount(), 0);
    EXPECT_EQ(DailyLedger::todaysMoney(), 0);
    EXPECT_EQ(DailyLedger::newestDay(), (DailyLedger::Date{}));
}

}  // namespace
