// Cost of one durable booking (today's row in User.db plus "totalMoney" flushed), on the
// journal the game uses (write-ahead log) and, for comparison, the rollback journal.
// Counters: median_ms and worst_ms over the iterations of each run.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "data/DBHandler.h"
#include "data/DailyLedger.h"
#include "gv/Engine.h"

namespace {

struct Store {
    explicit Store(const char* journalMode) {
        char tmpl[] = "/var/tmp/gvbench-XXXXXX";  // on disk, not tmpfs: syncs cost what they cost
        dir = mkdtemp(tmpl);
        gv::Files::instance().setWritableDir(dir);
        gv::PreferenceStore::instance().load();
        gv::Clock::instance().setNow(1773144000);  // a fixed day
        DBHandler::resetShared();
        DBHandler::sharedDBHandler()->execute((std::string("PRAGMA journal_mode=") + journalMode).c_str());
        DailyLedger::createLedgerTable();
        DailyLedger::rollForToday();
        DailyLedger::openStoreIfNew();
    }
    ~Store() {
        DBHandler::resetShared();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

void reportTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

void runBookings(benchmark::State& state, const char* journalMode) {
    gv::Log::instance().setEcho(false);
    Store store(journalMode);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DailyLedger::book(7));
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    reportTimes(state, ms);
}

void BM_BookingWal(benchmark::State& state) { runBookings(state, "WAL"); }
void BM_BookingRollbackJournal(benchmark::State& state) { runBookings(state, "DELETE"); }

// The database part alone, without the preference file's flush.
void BM_LedgerUpdateOnlyWal(benchmark::State& state) {
    gv::Log::instance().setEcho(false);
    Store store("WAL");
    std::vector<double> ms;
    int money = 0;
    const DailyLedger::Date today = DailyLedger::today();
    const std::string where = " where month=" + std::to_string(today.month) + " and day=" + std::to_string(today.day) +
                              " and year=" + std::to_string(today.year);
    for (auto _ : state) {
        const std::string sql = "update gameInfo set money=" + std::to_string(++money) + where;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DBHandler::sharedDBHandler()->execute(sql.c_str()));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    reportTimes(state, ms);
}

}  // namespace

BENCHMARK(BM_BookingWal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BookingRollbackJournal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_LedgerUpdateOnlyWal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
