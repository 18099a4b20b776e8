#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSnapshot.h"
#include "gv/Geometry.h"
#include "gv/Touch.h"

class LedgerAudit;

// The bot: plays the game by real taps and swipes at the layout's points, the way a player
// would. At each look it reads the game's snapshot (the screen, and on a shift the floor, its
// customers and stations with the points to tap there), builds dishes by the grill's own
// recipes, cooks what the seated customers ordered at the right stations, serves, collects,
// throws burnt steaks away, and walks the screens around a shift (intro, opening view, mode
// and difficulty, pause menu, earnings sheet, which it answers with the back key: a new shift).
//
// It is the demo and the workload of the benchmarks:
//   grillvane --headless --data-dir DIR --autoplay 180 [--autoplay-mode 1] [--autoplay-type 1]
class Autoplay {
public:
    static constexpr unsigned kThinkFrames = 6;   // frames between two looks at the state
    // While there is nothing to do the looks grow further apart (twice as far each time), up
    // to this many frames: nothing on the floor needs an answer within half a second.
    static constexpr unsigned kIdleThinkFrames = 30;

    // How its moves reach the game: taps and swipes; or keys (the runner's `key` lines: the
    // focus walked to the thing by Tab, Shift+Tab, the arrows or its shortcut, then Return);
    // or a pad (`pad` lines: the d-pad, then A). Each key but the press costs kKeyFrames.
    enum class Input { Taps, Keys, Pad };
    static constexpr unsigned kKeyFrames = 2;  // thirty keys a second: a walk is keys side by side, a tap a reach across the screen
    // With GV_AUTOPLAY_KEY_FRAMES=N (1 to 60) in the environment each key costs N frames
    // instead, to measure how the play by keys fares at a slower hand.
    static constexpr const char* kKeyFramesVariable = "GV_AUTOPLAY_KEY_FRAMES";

    struct Options {
        int mode = 1;  // the mode it chooses: 0 continuous, 1 time-limited
        int type = 1;  // the difficulty it chooses: 0 easy, 1 normal, 2 hard
        Input input = Input::Taps;
    };
    struct Stats {
        int shifts = 0;        // shifts ended while it played
        int collections = 0;   // money taken from a table
        int served = 0;        // dishes sent to a customer
        int unserved = 0;      // customers who left angry
        int wasted = 0;        // steaks thrown away
        int keys = 0;          // key or pad lines given (by keys or a pad)
        int unreached = 0;     // moves it found no way to by keys or a pad
    };
    // Where the wall time of play() went, in seconds; measured only with GV_AUTOPLAY_PROFILE
    // set in the environment, which also prints it on stderr at the end of play().
    struct Timing {
        double thinking = 0;   // reading the state and deciding
        double frames = 0;     // the game's frames
        double touches = 0;    // the game answering taps, swipes and back keys
        double bookings = 0;   // frames and touches that booked money (syncs included)
    };

    // With GV_AUTOPLAY_KILL_FRAME=N in the environment the bot kills its own process (SIGKILL:
    // nothing is closed, flushed or synced) as the N-th frame of its play begins, so a test can
    // kill a shift at a moment counted in frames, which comes whatever the machine's load.
    static constexpr const char* kKillFrameVariable = "GV_AUTOPLAY_KILL_FRAME";

    // `audit`, when given, sees every touch and frame (so it can count what was booked).
    explicit Autoplay(Options options, LedgerAudit* audit = nullptr);
    // Plays for this many frames from whatever screen is shown.
    void play(std::uint64_t frames);
    const Stats& stats() const { return stats_; }
    const Timing& timing() const { return timing_; }
    // Told just before a tap collects money from a table (table, amount lying there).
    std::function<void(int table, int amount)> onCollect;

private:
    struct Step;  // one decision: a tap, a swipe, a back key, or nothing
    Step decide(const GameSnapshot& game);
    Step decideOnFloor(const GameSnapshot::Shift& shift);
    void perform(const Step& step);
    void frames(unsigned n);
    void touch(gv::TouchPhase phase, gv::Vec2 at);
    // By keys or a pad: the focus walked to the target at `at` (the one swiped, for a swipe)
    // and pressed. False when no target is there or no way leads to it.
    bool pressAt(gv::Vec2 at, bool swipe);
    // The lines that do it, nothing when there is no way.
    std::optional<std::vector<std::string>> keyRoute(gv::Vec2 at, bool swipe) const;
    // One line of the runner's language ("key Tab", "pad a"), then kKeyFrames unless it is the
    // step's last.
    void line(const std::string& text, bool last = false);
    // Runs one frame or touch of the game between the audit's looks, timed when profiling.
    template <class Run>
    void runStep(const Run& run, double Timing::*bucket);

    Options options_;
    LedgerAudit* audit_;
    Stats stats_;
    Timing timing_;
    bool profiling_ = false;
    bool tracing_ = false;
    std::uint64_t killAtFrame_ = 0;  // 0: never
    unsigned keyFrames_ = kKeyFrames;
    std::uint64_t framesPlayed_ = 0;
    unsigned idleLooks_ = 0;  // looks in a row that found nothing to do
    std::uint64_t left_ = 0;
    unsigned lastFloor_ = 0;  // the serial of the floor of the shift being played
    bool lastGameOver_ = false;
    int lastUnserved_ = 0;
};
