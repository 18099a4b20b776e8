#pragma once
// A fresh, headless engine for one test (a run of its own): a temporary writable folder, the
// resources the build rendered, silent recorded audio, a set clock and a fixed seed. Time moves
// only when told. The run ends with the test.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include <stdlib.h>

#include "TempFolder.h"
#include "backends/media/DesktopMedia.h"
#include "gv/Engine.h"

namespace gvtest {

inline std::time_t localTimeOf(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class TestEnv {
public:
    explicit TestEnv(std::time_t now = localTimeOf(2026, 3, 10)) : dataDir(makeTempFolder("gvtest").string()) {
        prepareRun(now);
        srand48(1);
    }
    ~TestEnv() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    // Advance whole frames of 1/60 s.
    void frames(unsigned n) { for (unsigned i = 0; i < n; ++i) gv::Director::instance().tick(); }
    // Advance seconds, rounded to whole frames.
    void wait(double seconds) { frames(static_cast<unsigned>(seconds * 60.0 + 0.5)); }
    void tap(float x, float y) {
        gv::Director::instance().touchBegan(0, {x, y});
        gv::Director::instance().touchEnded(0, {x, y});
    }
    // Runs a scene and lets the deferred switch happen.
    void run(gv::Scene* scene) {
        if (gv::Director::instance().getRunningScene()) gv::Director::instance().replaceScene(scene);
        else gv::Director::instance().runWithScene(scene);
        frames(1);
    }
    gv::Scene* scene() const { return gv::Director::instance().getRunningScene(); }
    // Ends the run, as the end of the process would, and starts a fresh one on the same data
    // folder at `now`: a new director, the preferences read back from disk.
    void newRun(std::time_t now) {
        engine.reset();
        engine.emplace();
        prepareRun(now);
    }

    std::optional<gv::EngineContext> engine{std::in_place};  // first: every other member lives in it
    std::string dataDir;

private:
    void prepareRun(std::time_t now) {
        gv::DesktopMedia::install();
        gv::Files::instance().setResourceDir(GV_RES_DIR);
        gv::Files::instance().setWritableDir(dataDir);
        gv::PreferenceStore::instance().load();
        gv::Log::instance().setEcho(false);
        gv::Clock::instance().setNow(now);
    }
};

}  // namespace gvtest
