// Booking money into the day's row and "totalMoney", and the ledger reads the screens use.
#include <climits>

#include <sys/stat.h>

#include "DataTestSupport.h"
#include "data/MoneyBound.h"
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
    EXPECT_EQ(books().book(30).outcome, Ledger::Booking::Stored);
    EXPECT_EQ(books().book(16).outcome, Ledger::Booking::Stored);
    EXPECT_EQ(books().book(-3).outcome, Ledger::Booking::Stored);  // waste charge

    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 43}}));
    EXPECT_EQ(books().todaysMoney(), 43);
    EXPECT_EQ(totalMoney(), 5043);
    // Durable: what the store holds on disk matches.
    EXPECT_EQ(datatest::sqliteOnDisk(dbPath(), "select cash from playerCash"), "5043\n");
    // The copy in preferences.json follows when a reader looks.
    books().writeCashCopy();
    EXPECT_EQ(totalMoneyInTheFile(), 5043);
}

// Whatever the time since the last booking, the file holds the books' cash the moment the
// game goes to the background or its run ends.
TEST_F(BookingTest, TheFileCopyOfTheCashIsWholeInTheBackgroundAndAtTheEnd) {
    const std::pair<const char*, void (GameSession::*)()> moments[] = {{"background", &GameSession::enterBackground},
                                                                       {"end of the run", &GameSession::end}};
    int booked = 0;
    for (const auto& [what, moment] : moments) {
        SCOPED_TRACE(what);
        launchAt(2026, 3, 10);
        ASSERT_EQ(books().book(25).outcome, Ledger::Booking::Stored);
        booked += 25;
        ((*session).*moment)();
        EXPECT_EQ(totalMoneyInTheFile(), 5000 + booked);
        EXPECT_EQ(datatest::sqliteOnDisk(dbPath(), "select cash from playerCash"), std::to_string(5000 + booked) + "\n");
    }
}

// During play the file is left as it is, however long: each rewrite would hold up a frame
// while the disk takes it. It follows when a reader looks.
TEST_F(BookingTest, TheFileCopyOfTheCashIsNotRewrittenDuringPlay) {
    launchAt(2026, 3, 10, 9);
    launchAt(2026, 3, 10, 10);  // the file holds the cash
    const std::string file = env.dataDir + "/preferences.json";
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(books().book(25).outcome, Ledger::Booking::Stored);
        env.wait(15);
    }
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "no new file";
    EXPECT_EQ(totalMoneyInTheFile(), 5000);
    books().writeCashCopy();
    EXPECT_EQ(totalMoneyInTheFile(), 5300);
}

TEST_F(BookingTest, WasteCanTakeTheDayAndTheCashBelowZero) {
    launchAt(2026, 3, 10);
    EXPECT_EQ(books().book(-5003).outcome, Ledger::Booking::Stored);
    EXPECT_EQ(books().todaysMoney(), -5003);
    EXPECT_EQ(books().cash(), -3);
    EXPECT_EQ(totalMoney(), -3);
}

// Near the bounds of the cash a booking adds what fits, said once; the cash stays a whole
// number in the books and the int copy stays at its top, never wrapped.
TEST_F(BookingTest, TheCashStopsAtItsBoundsWithOneLine) {
    struct Case {
        const char* what;
        std::int64_t start;
        std::vector<std::pair<int, Ledger::Booking>> bookings;  // amount, what became of it
        std::int64_t end;
        int copy;
        int dayMoved;
    };
    const std::int64_t top = MoneyBound::kMost;
    constexpr auto Stored = Ledger::Booking::Stored, Refused = Ledger::Booking::Refused;
    const Case cases[] = {
        {"up to the top", top - 10, {{38, Stored}, {5, Refused}, {-3, Stored}, {4, Stored}}, top, INT_MAX, 10 + 0 - 3 + 3},
        {"down to the bottom", -top + 2, {{-5, Stored}, {-1, Refused}, {3, Stored}}, -top + 3, INT_MIN, -2 + 0 + 3},
    };
    launchAt(2026, 3, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        books().closeStore();
        datatest::sqliteCli(dbPath(), "update playerCash set cash=" + std::to_string(c.start));
        launchAt(2026, 3, 10);
        gv::Log::instance().take();
        const int dayBefore = books().todaysMoney();
        for (const auto& [amount, outcome] : c.bookings) {
            const Ledger::Receipt receipt = books().book(amount);
            EXPECT_EQ(receipt.outcome, outcome) << amount;
            EXPECT_EQ(receipt.cash, books().cash()) << amount << ": what the books hold after it";
            EXPECT_EQ(receipt.dayMoney, books().todaysMoney()) << amount;
        }
        EXPECT_EQ(books().cash(), c.end);
        EXPECT_EQ(datatest::sqliteOnDisk(dbPath(), "select typeof(cash), cash from playerCash"),
                  "integer|" + std::to_string(c.end) + "\n");
        EXPECT_EQ(books().todaysMoney() - dayBefore, c.dayMoved) << "the day's row took what the cash took";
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
    ASSERT_EQ(books().book(20).outcome, Ledger::Booking::Stored);
    setDate(2026, 2, 15, 0);  // 15 January falls out of the window today
    ASSERT_EQ(books().book(14).outcome, Ledger::Booking::Stored);
    EXPECT_EQ(ledger(), (Rows{{2026, 2, 14, 20}, {2026, 2, 15, 14}}));
    EXPECT_EQ(storedCount(), 2);

    setDate(2026, 2, 16, 0);
    ASSERT_EQ(books().book(-2).outcome, Ledger::Booking::Stored);
    EXPECT_EQ(ledger(), (Rows{{2026, 2, 14, 20}, {2026, 2, 15, 14}, {2026, 2, 16, -2}}));
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(books().newestDay(), (Ledger::Date{2026, 2, 16}));
    EXPECT_EQ(books().oldestDay(), (Ledger::Date{2026, 2, 14}));
    EXPECT_EQ(totalMoney(), 5032);
}

TEST_F(BookingTest, RollForTodayAddsTheDayOnce) {
    launchAt(2026, 3, 10);
    setDate(2026, 3, 11);
    EXPECT_TRUE(books().rollForToday());
    EXPECT_FALSE(books().rollForToday());
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 0}, {2026, 3, 11, 0}}));
    EXPECT_EQ(books().dayCount(), 2);
    EXPECT_EQ(books().openingDay(), (Ledger::Date{2026, 3, 10}));
}

TEST_F(BookingTest, EmptyLedgerReadsAsNothing) {
    EXPECT_EQ(books().dayCount(), 0);
    EXPECT_EQ(books().todaysMoney(), 0);
    EXPECT_EQ(books().newestDay(), (Ledger::Date{}));
}

}  // namespace
