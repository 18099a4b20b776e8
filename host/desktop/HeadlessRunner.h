#pragma once
#include <cstdio>
#include <ctime>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "Command.h"

#include "gv/RendererChoice.h"

class GameSession;

namespace gv {
class OffscreenTarget;
}

// The automation runner: runs script commands against the game on the headless backend.
// Dump lines go to `dumps` (flushed at once, so a program on a pipe can read each answer
// before it sends the next command); everything else goes to stderr.
//
// `launch` is the session's (GameSession::launch) on 800 x 480, with silent audio and nothing
// answering the host calls but the recorder: the game's start seeds lrand48 from the clock,
// then the first frame puts the first scene on (so a tap right after launch reaches it, as in
// a window). A `seed` given before launch is applied right after the start and before that
// first frame, so it decides every draw of the frames; a `date` given before launch decides
// the game's first day.
class HeadlessRunner {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;
    static constexpr unsigned kLaunchFrames = 1;  // frames `launch` runs

    // `renderer`: what draws the screenshots (--renderer); the log says which and why at the
    // first screenshot. Not given: the software renderer, said nowhere.
    HeadlessRunner(GameSession& session, std::FILE* dumps,
                   std::optional<gv::RendererChoice::Mode> renderer = std::nullopt);
    ~HeadlessRunner();

    // Runs a script. A whole file (checkFirst) is checked before its first line runs, so a
    // typo anywhere stops it before anything happens; a pipe is run line by line as it
    // arrives. Returns the exit code: 0, or 2 after the first bad line (reported on stderr
    // as "grillvane: <name> line N: ...", nothing of that line applied).
    int run(std::istream& in, const std::string& name, bool checkFirst);
    // Throws ScriptError when the command cannot be carried out; nothing is changed then.
    void execute(const Command& command);
    bool launched() const;
    bool quitRequested() const { return quit_; }
    // Ends the run as a clean quit would: preferences written, the scene torn down.
    void finish();

private:
    void launch();
    void ticks(unsigned frames);
    void screenshot(const Command& command);
    void printDump();

    GameSession& session_;
    std::FILE* dumps_;
    std::optional<gv::RendererChoice::Mode> rendererMode_;
    std::unique_ptr<gv::OffscreenTarget> renderer_;  // made at the first screenshot
    std::optional<long> pendingSeed_;
    bool quit_ = false;
    bool finished_ = false;
};
