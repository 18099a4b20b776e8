// The runner's language as the headless runner and the page both carry it out: what reaches
// the host and when, the lines counted as on a pipe, and the end of a run at `quit`.
#include "ScriptSession.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ScriptError.h"
#include "TempFolder.h"
#include "gv/Engine.h"

namespace {

// Plays short scripts through a ScriptSession and compares the host calls they cause with an
// expected list. For each script, play builds a fresh engine, a RecordingHost and a session, then
// feeds in the lines one by one. The host appends to calls, and play adds an entry there for a
// refused line, so one vector keeps both in order. The engine must exist before the session runs,
// since a dump is noted with the Director's frame count. The seed test takes the same path, then
// looks at the random generator.
constexpr long kClockSeed = 1773144000;  // what the game's start-up seeds from, here

// Notes every call; its launch seeds from the "clock" as the game's start-up does.
class RecordingHost : public ScriptSession::Host {
public:
    std::vector<std::string> calls;

    // srand48 sets state shared by the whole process, so this wipes out any seed set earlier; the
    // seed test depends on that.
    void launch() override {
        calls.push_back("launch");
        srand48(kClockSeed);
    }
    void enterBackground() override { calls.push_back("background"); }
    void enterForeground() override { calls.push_back("foreground"); }
    // parse throws on malformed text, and JSON that is not an object leaves no entry, so the
    // expected list no longer matches.
    void dump(const std::string& line) override {
        if (nlohmann::json::parse(line).is_object())
            calls.push_back("dump at frame " + std::to_string(gv::Director::instance().getTotalFrames()));
    }
    void screenshot(const Command& command) override { calls.push_back("screenshot " + command.path); }
    void quit() override { calls.push_back("quit"); }
};

class ScriptSessionTest : public ::testing::Test {
protected:
    // The engine is destroyed before its writable folder is removed. With the error_code overload
    // a failed removal does not throw.
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Gives every line, as the page does, in a run of its own; a refused line is noted among
    // the host's calls.
    std::vector<std::string> play(const std::vector<std::string>& lines, int* counted = nullptr) {
        engine.reset();
        engine.emplace();
        gv::Files::instance().setWritableDir(dataDir.string());
        gv::Log::instance().setEcho(false);
        RecordingHost host;
        ScriptSession session{host};
        for (const std::string& line : lines) {
            // The try sits inside the loop so that a refused line does not stop the ones after it.
            try {
                session.run(line);
            } catch (const ScriptError& error) {
                host.calls.push_back("line " + std::to_string(error.line()) + ": " + error.what());
            }
        }
        if (counted) *counted = session.lines();
        return host.calls;
    }

    // Made once per test and shared by all its plays: the engine is new for each case, the folder
    // is not.
    std::filesystem::path dataDir = gvtest::makeTempFolder("gvsession");
    std::optional<gv::EngineContext> engine;
};

TEST_F(ScriptSessionTest, CarriesOutTheLanguageAndAsksTheHostOnlyForItsOwnPart) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> calls;
    };
    // Frame numbers include the launch's own first frame: "frames 2" then "dump" gives 1 + 2 = 3,
    // and "wait 0.5" adds 30 frames at 60 a second, from 1 to 31.
    const Case cases[] = {
        {"the first command that needs the game launches it, with its first frame",
         {"date 2026-03-10", "seed 3", "frames 2", "dump"},
         {"launch", "dump at frame 3"}},
        {"a dump before anything else launches too",
         {"dump", "wait 0.5", "dump"},
         {"launch", "dump at frame 1", "dump at frame 31"}},
        {"a second launch is refused and changes nothing",
         {"launch", "launch", "frames 1", "dump"},
         {"launch", "line 2: the game is already launched", "dump at frame 2"}},
        {"a bad screenshot line launches nothing",
         {"screenshot nowhere/shot.png", "screenshot shot.txt", "screenshot shot.png"},
         {"line 1: no folder nowhere for the screenshot", "line 2: a screenshot is written as a .png file: shot.txt",
          "launch", "screenshot shot.png"}},
        {"comments and blank lines are lines",
         {"# a note", "", "dump", "jump"},
         {"launch", "dump at frame 1", "line 4: unknown command \"jump\""}},
        {"the lifecycle goes to the host, touches to the game",
         {"background", "frames 5", "tap 10 10", "swipe 1 1 9 9", "foreground", "dump"},
         {"launch", "background", "foreground", "dump at frame 12"}},
        {"a quit before any launch launches nothing, and every later line is refused",
         {"date 2026-03-10", "quit", "dump", "quit"},
         {"quit", "line 3: the run has ended (quit)", "line 4: the run has ended (quit)"}},
        {"a bad line after quit is refused as the end of the run",
         {"launch", "quit", "jump"},
         {"launch", "quit", "line 3: the run has ended (quit)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int counted = 0;
        EXPECT_EQ(play(c.lines, &counted), c.calls);
        // Refused lines, comments, blanks and lines after quit all count.
        EXPECT_EQ(counted, static_cast<int>(c.lines.size()));
    }
}

TEST_F(ScriptSessionTest, ASeedBeforeTheLaunchIsAppliedAfterTheHostsStartUp) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        long seed;  // what the next draw must come from
    };
    const Case cases[] = {
        {"no seed: the clock's", {"launch"}, kClockSeed},
        {"before the launch", {"seed 7", "launch"}, 7},
        {"after the launch", {"launch", "seed 7"}, 7},
        {"the last of two before the launch", {"seed 7", "seed 8", "frames 1"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play(c.lines), std::vector<std::string>{"launch"});
        // Draw first, then reseed: the two draws match only if c.seed was the last seed set and
        // nothing has drawn since, not even the launch's first frame.
        const long drawn = lrand48();
        srand48(c.seed);
        EXPECT_EQ(drawn, lrand48());
    }
}

}  // namespace
