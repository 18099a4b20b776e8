// Bad script input, pipe mode, determinism and replaying a recording.
#include <gtest/gtest.h>

#include "GrillvaneRun.h"
#include "ScriptRecorder.h"

namespace {

using nlohmann::json;

// One row of the table below, handed to the test through GetParam(). `line` counts from 1 and
// includes comment lines: TooFewArguments has its bad `tap 100` under a comment, so it expects 2.
// `says` is a fragment the error must contain, not the whole message.
struct BadLine {
    const char* name;
    const char* script;  // the bad line is the last one
    int line;
    const char* says;
    // GoogleTest finds this by argument-dependent lookup, so a failing row is reported by its name
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const BadLine& b, std::ostream* os) { *os << b.name; }
};

// Carries nothing but the parameter. The plain TESTs below share its name without clashing,
// because the parameterised ones are registered under the prefix "Lines/".
class RunnerBadInput : public ::testing::TestWithParam<BadLine> {};

// A whole script is checked before anything runs: one error line naming the line, exit 2,
// and not even the lines before it have run (no dump printed, nothing stored).
TEST_P(RunnerBadInput, StopsWithOneLineNamingTheLineAndRunsNothing) {
    TempDir dir;
    RunResult run = GrillvaneRun::script(GetParam().script, dir / "data", {"--demo"});
    EXPECT_EQ(run.exitCode, 2);
    auto errors = run.runnerErrors();
    // Has to be an ASSERT: the checks below read errors[0], which does not exist when the list is
    // empty.
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find("line " + std::to_string(GetParam().line) + ":"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
    EXPECT_TRUE(run.dumps.empty());
    // A launched game leaves this file behind, as the last case of FailingCommandChangesNothing
    // shows, so its absence means that the good lines ahead of the bad one did not start the game
    // either.
    EXPECT_FALSE(std::filesystem::exists(dir / "data/preferences.json"));
}

// Where a fragment holds the quoted word, the quotes matter: "12x" must be reported whole, not as
// 12 with the rest dropped. The lambda turns `name` into the test's suffix, so names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunnerBadInput,
    ::testing::Values(BadLine{"UnknownCommand", "tap 1 1\ndump\njump 3\n", 3, "unknown command \"jump\""},
                      BadLine{"TooFewArguments", "# tap needs two\ntap 100\n", 2, "tap X Y"},
                      BadLine{"TooManyArguments", "dump now\n", 1, "dump"},
                      BadLine{"WordForNumber", "tap 1 1\ntap 100 abc\n", 2, "\"abc\" is not a number"},
                      BadLine{"NumberWithJunk", "frames 12x\n", 1, "\"12x\""},
                      BadLine{"FractionOfFrames", "frames 1.5\n", 1, "\"1.5\""},
                      BadLine{"NegativeFrames", "frames -3\n", 1, "\"-3\""},
                      BadLine{"NegativeWait", "wait -1\n", 1, "\"-1\""},
                      BadLine{"EndlessWait", "wait 1e30\n", 1, "too long"},
                      BadLine{"NotANumberCoordinate", "tap nan 3\n", 1, "\"nan\""},
                      BadLine{"BadSeed", "seed 4.5\n", 1, "seed"},
                      BadLine{"NoSuchDay", "date 2026-02-30\n", 1, "no such date"},
                      BadLine{"NoSuchHour", "date 2026-02-03 24:00:00\n", 1, "no such date or time"},
                      BadLine{"SloppyDate", "date 2026-2-3\n", 1, "YYYY-MM-DD"},
                      BadLine{"ScreenshotScaleZero", "screenshot a.png 0\n", 1, "\"0\" is not a screenshot scale (1 to 3)"},
                      BadLine{"ScreenshotScaleFour", "frames 1\nscreenshot a.png 4\n", 2, "\"4\" is not a screenshot scale"},
                      BadLine{"ScreenshotScaleFraction", "screenshot a.png 1.5\n", 1, "\"1.5\" is not a screenshot scale"},
                      BadLine{"ScreenshotScaleWord", "screenshot a.png x2\n", 1, "\"x2\" is not a screenshot scale"},
                      BadLine{"ScreenshotTooManyArguments", "screenshot a.png 2 3\n", 1, "screenshot FILE.png [SCALE]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines that only fail when they run: what came before stands, the bad line changes nothing.
TEST(RunnerBadInput, FailingCommandChangesNothing) {
    // `launched` tells whether the game was already running when the bad line was reached, and so
    // whether preferences are expected on disk afterwards.
    struct Case { std::string script; int line; const char* says; bool launched; };
    // Kept apart from each case's own data folder, so that at the end it can be required to be
    // wholly empty.
    TempDir scratch;
    const std::vector<Case> cases = {
        {"screenshot " + (scratch / "no/such/dir/shot.png") + "\n", 1, "no folder", false},
        {"screenshot " + (scratch / "shot.jpg") + "\n", 1, ".png", false},
        {"launch\ndump\nlaunch\n", 3, "already launched", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        RunResult run = GrillvaneRun::script(c.script, dir / "data", {"--demo"});
        EXPECT_EQ(run.exitCode, 2) << c.script;
        auto errors = run.runnerErrors();
        ASSERT_EQ(errors.size(), 1u) << run.err;
        EXPECT_NE(errors[0].find("line " + std::to_string(c.line) + ":"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        // A failing first line does not even launch the game.
        EXPECT_EQ(std::filesystem::exists(dir / "data/preferences.json"), c.launched) << c.script;
    }
    // Checked after all the cases: neither shot.jpg nor the missing folders no/such/dir may have
    // been created on the way to the error.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

// A control byte inside a word is refused, from a file and on the pipe alike: a NUL would
// otherwise cut the screenshot's name short and write a file named "a".
TEST(RunnerBadInput, ControlBytesInAWordAreRefused) {
    using namespace std::string_literals;
    // `line` is a std::string because two rows hold a NUL, at which a plain C string would end;
    // their s suffix keeps the full length. `shows` is the word as the error prints it, each
    // control byte as \x and two hex digits: the bell in "1\a0" is byte 7, so the word reads
    // 1\x070.
    struct Case { const char* name; std::string line; const char* shows; };
    const std::vector<Case> cases = {
        {"NulInScreenshotName", "screenshot DIR/a\0b.png"s, "a\\x00b.png"},
        {"EscapeInScreenshotName", "screenshot DIR/a\x1b[2Jb.png", "a\\x1b[2Jb.png"},
        {"BellInNumber", "tap 1\a0 20", "1\\x070"},
        {"DeleteInCommand", "du\x7fmp", "du\\x7fmp"},
        {"NulAfterCommand", "dump\0"s, "dump\\x00"},
        {"VerticalTabInNumber", "tap 1\v0 20", "1\\x0b0"},
        {"FormFeedAfterCommand", "dump\f", "dump\\x0c"},
    };
    for (const bool piped : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (piped ? " on the pipe" : " from a file"));
            TempDir dir;
            std::string line = c.line;
            // DIR stands for this run's own folder, which is not known when the table is built.
            // The replacement is made in a copy, since the same row is used again for the pipe.
            if (auto at = line.find("DIR"); at != std::string::npos) line.replace(at, 3, dir.path());
            // The bad line is the second in each run. The line before it shows whether anything
            // ran, and the dump after it must stay unanswered even on the pipe.
            const std::string script = "frames 2\n" + line + "\ndump\n";
            RunResult run = piped ? GrillvaneRun::piped(script, dir / "data", {"--demo", "--script", "-"})
                                  : GrillvaneRun::script(script, dir / "data", {"--demo"});
            EXPECT_EQ(run.exitCode, 2);
            auto errors = run.runnerErrors();
            ASSERT_EQ(errors.size(), 1u) << run.err;
            EXPECT_NE(errors[0].find(" line 2: \""), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.shows), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("holds a control byte"), std::string::npos) << errors[0];
            EXPECT_TRUE(run.dumps.empty());
            // Nothing written beside the data folder: no "a", no half picture.
            for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                EXPECT_EQ(entry.path().filename(), "data") << entry.path();
            // A file is checked whole before it runs; the pipe has run the line before.
            EXPECT_EQ(std::filesystem::exists(dir / "data/preferences.json"), piped);
        }
    }
}

// Tabs and a CR still only split words, so a script written on another system runs as before.
TEST(RunnerBadInput, TabsAndCarriageReturnsSplitWords) {
    TempDir dir;
    RunResult run = GrillvaneRun::script("tap\t100 \t200\r\nframes 3\r\ndump\r\n", dir / "data", {"--demo"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    // Launch runs frame 1, the tap takes none and `frames 3` adds three, which makes 4. A CR left
    // on the "3" would have made it a bad number.
    EXPECT_EQ(run.last()["frame"], 4);
    EXPECT_EQ(run.last()["game"]["DemoLayer"][0]["taps"], 1);
}

// An editor that marks a file as UTF-8 starts it with a byte-order mark: the first line reads
// as if it were not there, from a file and on the pipe alike.
TEST(RunnerInput, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    for (const bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "on the pipe" : "from a file");
        TempDir dir;
        const std::string script = "\xEF\xBB\xBF" "frames 3\ndump\n";
        RunResult run = piped ? GrillvaneRun::piped(script, dir / "data", {"--demo", "--script", "-"})
                              : GrillvaneRun::script(script, dir / "data", {"--demo"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.dumps.size(), 1u);
        EXPECT_EQ(run.last()["frame"], 4);
    }
}

// A line of megabytes is quoted by its first 200 bytes, cut on a whole character: the error
// stays one line a person reads.
TEST(RunnerBadInput, ErrorLinesQuoteAtMostTwoHundredBytesOfTheLine) {
    const std::string letters(100000, 'x');
    std::string accents = "a";  // then 150 two-byte letters: the 200th byte is the first half of one
    for (int i = 0; i < 150; ++i) accents += "\xC3\xA9";
    struct Case { const char* name; std::string line; std::string shows; };
    const std::vector<Case> cases = {
        {"UnknownCommand", letters, "unknown command \"" + letters.substr(0, 200) + "...\""},
        {"Number", "tap " + letters + " 1", "\"" + letters.substr(0, 200) + "...\" is not a number"},
        {"CutOnAWholeCharacter", "frames " + accents, "\"" + accents.substr(0, 199) + "...\" is not a whole number"},
        {"ControlByte", "screenshot " + letters + "\x01.png", "\"" + letters.substr(0, 200) + "...\" holds a control byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunResult run = GrillvaneRun::script("frames 1\n" + c.line + "\n", dir / "data", {"--demo"});
        EXPECT_EQ(run.exitCode, 2);
        auto errors = run.runnerErrors();
        ASSERT_EQ(errors.size(), 1u) << run.err.substr(0, 1000);
        EXPECT_NE(errors[0].find(" line 2: " + c.shows), std::string::npos) << errors[0].substr(0, 1000);
        EXPECT_LT(errors[0].size(), 200u + 200u) << errors[0].substr(0, 1000);
    }
    // The program's flags alike.
    TempDir dir;
    RunResult run = GrillvaneRun::run({GrillvaneRun::program(), "--headless", "--data-dir", dir / "data", "--renderer",
                                       letters},
                                      "");
    EXPECT_EQ(run.exitCode, 2);
    auto errors = run.runnerErrors();
    ASSERT_EQ(errors.size(), 1u) << run.err.substr(0, 1000);
    EXPECT_EQ(errors[0], "grillvane: --renderer is auto, gl or software, not \"" + letters.substr(0, 200) + "...\"");
}

// The same for the program's flags and their values: one line, exit 2, nothing made.
TEST(RunnerBadInput, ControlBytesInFlagsAreRefused) {
    TempDir dir;
    struct Case { std::vector<std::string> args; const char* shows; };
    // Tab and newline are refused here although a script treats them as separators: arguments
    // arrive already split, so such a byte is part of the value. The second row checks the
    // --flag=value form as well.
    const std::vector<Case> cases = {
        {{"--data-dir", dir / "da\x01ta"}, "da\\x01ta"},
        {{"--data-dir=" + (dir / "data\n")}, "data\\x0a"},
        {{"--data-dir", dir / "data", "--script", dir / "s\x1b.gvs"}, "s\\x1b.gvs"},
        {{"--data-dir", dir / "data", "--override-dir", dir / "o\tver"}, "o\\x09ver"},
        {{"--data-dir", dir / "data", "--demo\x7f"}, "--demo\\x7f"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {GrillvaneRun::program(), "--headless", "--res-dir", GV_RES_DIR};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = GrillvaneRun::run(args, "dump\n");
        EXPECT_EQ(run.exitCode, 2) << c.shows;
        auto errors = run.runnerErrors();
        ASSERT_EQ(errors.size(), 1u) << run.err;
        // The closing quote is part of the search, so the escaped byte must stand where the row
        // puts it, with nothing printed after the word's end.
        EXPECT_NE(errors[0].find(std::string(c.shows) + "\" holds a control byte"), std::string::npos) << errors[0];
        EXPECT_TRUE(run.dumps.empty());
        // Stricter than for scripts: not even the data folder may exist, so the flags have to be
        // refused before any folder is made.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.shows;
    }
}

// One child process serves all three rounds, so the game's state carries over between them. The
// runner must send out each dump at once: if it held its output back until the input ended,
// readLine would have no line to return while the pipe is still open.
TEST(RunnerPipe, AnswersEachDumpBeforeTheNextCommandIsSent) {
    TempDir dir;
    ChildProcess child({GrillvaneRun::program(), "--headless", "--demo", "--data-dir", dir / "data", "--res-dir",
                        GV_RES_DIR, "--script", "-"});
    ASSERT_TRUE(child.started());
    int taps = 0;
    for (int round = 1; round <= 3; ++round) {
        // Decide the next move from the state read back, as a driving program would.
        ASSERT_TRUE(child.write("tap " + std::to_string(100 * round) + " 50\nframes 10\ndump\n"));
        auto line = child.readLine();
        ASSERT_TRUE(line) << child.err();
        json dump = json::parse(*line);
        taps = dump["game"]["DemoLayer"][0]["taps"];
        EXPECT_EQ(taps, round);
        // Ten frames a round on top of the one that launch runs: 11, 21, 31.
        EXPECT_EQ(dump["frame"], 10 * round + 1);
        EXPECT_EQ(dump["game"]["DemoLayer"][0]["lastTouch"], json({100 * round, 50}));
    }
    ASSERT_TRUE(child.write("bogus\n"));
    EXPECT_EQ(child.wait(), 2);
    EXPECT_NE(child.err().find("<stdin> line 10: unknown command"), std::string::npos) << child.err();
}

// The tap and the back key both make the demo log, so a log line that strayed to stdout would end
// up among the dumps, where a driving program expects one JSON object a line.
TEST(RunnerPipe, StdoutCarriesOnlyDumpLines) {
    TempDir dir;
    RunResult run = GrillvaneRun::piped("tap 3 3\ndump\nback\ndump\n", dir / "data", {"--demo"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    for (const json& dump : run.dumps) EXPECT_TRUE(dump.is_object());
    EXPECT_NE(run.err.find("demo: back"), std::string::npos);  // the log echoes on stderr
}

// Recording: what the window's hooks report, written as a script that replays headless.
TEST(ScriptRecorder, RecordingReplaysTheSameEvents) {
    TempDir dir;
    ScriptRecorder recorder;
    ASSERT_TRUE(recorder.open(dir / "played.gvs", 1773144000, 1773144000));
    // The last argument is the frame of the event, and the recorder writes the difference to the
    // event before as `frames N`. Launch itself runs frame 1, so the touch at 12 gives `frames
    // 11`, the move at 14 gives `frames 2`, and the release, also at 14, gives no line at all.
    recorder.touch(gv::TouchPhase::Began, 120.25f, 33.3f, 12);
    recorder.touch(gv::TouchPhase::Moved, 130.5f, 40.1f, 14);
    recorder.touch(gv::TouchPhase::Ended, 140.75f, 41.9f, 14);
    recorder.back(30);
    recorder.lifecycle(true, 31);
    recorder.lifecycle(false, 31);
    // Adds the remaining 95 - 31 = 64 frames and the closing dump. The recorder is still alive
    // when the file is read below, so the text must have reached the file by the end of this call.
    recorder.finish(95);

    std::ifstream file(dir / "played.gvs");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("\nseed 1773144000\nlaunch\nframes 11\ndown 120.25 33.3\nframes 2\nmove 130.5 40.1\n"
                        "up 140.75 41.9\nframes 16\nback\nframes 1\nbackground\nforeground\nframes 64\ndump\n"),
              std::string::npos)
        << text;

    RunResult run = GrillvaneRun::run({GrillvaneRun::program(), "--headless", "--demo", "--data-dir", dir / "data",
                                       "--res-dir", GV_RES_DIR, "--script", dir / "played.gvs"},
                                      "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    // 1 + 11 + 2 + 16 + 1 + 64 = 95, the frame given to finish: the replay ends exactly where the
    // recording did.
    EXPECT_EQ(run.last()["frame"], 95);
    const json& demo = run.last()["game"]["DemoLayer"][0];
    EXPECT_EQ(demo["taps"], 1);
    EXPECT_EQ(demo["backs"], 1);
    // The demo reports whole numbers cut off, not rounded: 140.75 and 41.9 become 140 and 41.
    EXPECT_EQ(demo["lastTouch"], json({140, 41}));
}

TEST(ScriptRecorder, DateTextReadsBackAsTheSameTime) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 9;
    tm.tm_hour = 7;
    tm.tm_min = 5;
    tm.tm_sec = 3;
    // Leaves it to mktime to work out whether summer time applies on that day; a fixed 0 could
    // shift the hour in some time zones.
    tm.tm_isdst = -1;
    // mktime reads the fields as local time, so dateText must write local time too. The leading
    // zeros are needed, as the `date` command refuses 2026-2-3.
    EXPECT_EQ(ScriptRecorder::dateText(std::mktime(&tm)), "2026-03-09 07:05:03");
    EXPECT_EQ(ScriptRecorder::number(0.1f), "0.1");
    // Exact equality on purpose: a recorded coordinate must read back as the very same float,
    // while 0.1 above shows that no needless digits are written.
    EXPECT_EQ(std::stof(ScriptRecorder::number(123.456f)), 123.456f);
}

}  // namespace
