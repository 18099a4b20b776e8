// Cost of one durable booking as the floor makes it: today's row, the store row and the cash
// in one transaction on User.db, the copy of the cash in preferences.json set, and the sync of
// the log (behind the frame loop, as the game runs) until the booking is told stored.
// Prints "p50 A ms, p99 B ms, worst C ms" over the bookings of a store on disk, from the call
// to the booking being durable; then the same for the frame loop's own part (the call).
//
//   taskset -c 0,1 build/bench_booking [BOOKINGS] [FOLDER]
//
// BOOKINGS defaults to 1000 (at least 400 are made); FOLDER (where the store is made and
// removed again) defaults to the temporary folder, which must be on a disk, not in memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <linux/magic.h>
#include <sys/vfs.h>

#include "data/DBHandler.h"
#include "data/Ledger.h"
#include "gv/Engine.h"

int main(int argc, char** argv) {
    const int bookings = std::max(400, argc > 1 ? std::atoi(argv[1]) : 1000);
    std::string base = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    struct statfs fs {};
    if (::statfs(base.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC)
        std::fprintf(stderr, "bench_booking: %s is in memory; the figures say nothing of a disk\n", base.c_str());
    std::string pattern = base + "/gvbooking-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_booking: cannot make a folder in %s\n", base.c_str());
        return 1;
    }
    const std::string dir = pattern;

    gv::EngineContext engine;
    gv::Log::instance().setEcho(false);
    gv::Files::instance().setWritableDir(dir);
    gv::PreferenceStore::instance().load();
    gv::Clock::instance().setNow(1773144000);  // a fixed day
    DBHandler::setLogSyncedBehind(true);
    Ledger ledger;
    ledger.open();
    int told = 0;
    ledger.setDurableListener([&told](int, const Ledger::Date&) { ++told; });

    std::vector<double> ms, frameLoop;
    ms.reserve(static_cast<std::size_t>(bookings));
    frameLoop.reserve(static_cast<std::size_t>(bookings));
    bool allDurable = true;
    for (int i = 0; i < bookings; ++i) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        allDurable = ledger.book(i % 5 == 0 ? -2 : 7).outcome == Ledger::Booking::Stored && allDurable;
        const auto called = Clock::now();
        ledger.settle();
        allDurable = told == i + 1 && allDurable;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        frameLoop.push_back(std::chrono::duration<double, std::milli>(called - start).count());
    }
    ledger.setDurableListener(nullptr);
    ledger.close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!allDurable) {
        std::fprintf(stderr, "bench_booking: some bookings were not written at once or not told durable\n");
        return 1;
    }
    auto summary = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))]; };
        return "p50 " + std::to_string(at(0.50)).substr(0, 5) + " ms, p99 " + std::to_string(at(0.99)).substr(0, 5) +
               " ms, worst " + std::to_string(v.back()).substr(0, 5) + " ms";
    };
    std::printf("%s\n", summary(ms).c_str());
    std::printf("the frame loop's part (the call): %s\n", summary(frameLoop).c_str());
    return 0;
}
