// Bookings synced behind the frame loop, as the desktop and the phone run them: the commit
// writes the log, a thread of its own syncs it, and a booking is told stored once its sync
// has returned.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "DataTestSupport.h"
#include "data/BooksSyncer.h"
#include "gv/Engine.h"

namespace {

// Every booking of the test's run is synced behind; the suite's other tests sync at commit.
class SyncedBehindTest : public datatest::StoreTest {
protected:
    SyncedBehindTest() {
        logSyncedBehind = true;
        DBHandler::setLogSyncedBehind(true);
    }
    ~SyncedBehindTest() override { books().setDurableListener(nullptr); }
};

TEST_F(SyncedBehindTest, ABookingIsInTheBooksAtOnceAndToldStoredInOrderAfterItsSync) {
    launchAt(2026, 3, 10);
    ASSERT_TRUE(books().store().logSyncedBehind());
    std::vector<int> told;
    books().setDurableListener([&](int amount, const Ledger::Date&) { told.push_back(amount); });
    EXPECT_EQ(books().book(30).outcome, Ledger::Booking::Stored);
    EXPECT_EQ(books().book(-3).outcome, Ledger::Booking::Stored);
    EXPECT_EQ(books().book(16).outcome, Ledger::Booking::Stored);
    // They lie on disk at once (in the log), and the screens show them.
    EXPECT_EQ(datatest::sqliteOnDisk(dbPath(), "select cash from playerCash"), "5043\n");
    EXPECT_EQ(books().todaysMoney(), 43);

    // The frame loop tells of them as their syncs return, oldest first.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (told.size() < 3 && std::chrono::steady_clock::now() < giveUp) {
        env.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(told, (std::vector<int>{30, -3, 16}));

    // Going to the background (the frame loop stops there) and the end of the run wait for
    // the last syncs and tell of them.
    EXPECT_EQ(books().book(12).outcome, Ledger::Booking::Stored);
    session->enterBackground();
    EXPECT_EQ(told, (std::vector<int>{30, -3, 16, 12}));
    session->enterForeground();
    EXPECT_EQ(books().book(5).outcome, Ledger::Booking::Stored);
    books().close();
    EXPECT_EQ(told, (std::vector<int>{30, -3, 16, 12, 5}));
    EXPECT_EQ(datatest::sqliteCli(dbPath(), "select cash from playerCash"), "5060\n");
}

TEST(BooksSyncer, MarksTurnDurableOnlyWhenTheSyncReturns) {
    const std::filesystem::path folder = gvtest::makeTempFolder("gvsync");
    const std::string log = (folder / "User.db-wal").string();
    std::ofstream(log) << "frames";
    {
        BooksSyncer syncer(log);
        ASSERT_TRUE(syncer.ok());
        std::string error;
        syncer.request(1);
        syncer.request(3);  // one sync may cover both
        EXPECT_TRUE(syncer.drain(error)) << error;
        EXPECT_EQ(syncer.durable(), 3u);
    }
    {
        // A file that cannot be synced (a pipe): the mark stays not durable, and the failure is said.
        const std::string pipe = (folder / "pipe").string();
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        BooksSyncer syncer(pipe);
        ASSERT_TRUE(syncer.ok());
        std::string error;
        syncer.request(1);
        EXPECT_FALSE(syncer.drain(error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(syncer.durable(), 0u);
    }
    EXPECT_FALSE(BooksSyncer((folder / "missing").string()).ok());
    std::filesystem::remove_all(folder);
}

}  // namespace
