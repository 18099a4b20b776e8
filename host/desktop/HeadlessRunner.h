#pragma once
#include <cstdio>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "Command.h"
#include "ScriptSession.h"

#include "gv/RendererChoice.h"

class GameSession;

namespace gv {
class OffscreenTarget;
}

// The automation runner: runs script commands against the game on the headless backend.
// Dump lines go to `dumps` (flushed at once, so a program on a pipe can read each answer
// before it sends the next command); everything else goes to stderr.
//
// Its part of `launch`: the run's GameSession launched on 800 x 480, with silent audio and
// nothing but the recorder hearing the game's host calls; ScriptSession says what comes
// around it.
class HeadlessRunner : private ScriptSession::Host {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;

    // `renderer`: what draws the screenshots (--renderer); the log says which and why at the
    // first screenshot. Not given: the software renderer, said nowhere.
    HeadlessRunner(GameSession& game, std::FILE* dumps, std::optional<gv::RendererChoice::Mode> renderer = std::nullopt);
    ~HeadlessRunner();

    // Runs a script. A whole file (checkFirst) is checked before its first line runs, so a
    // typo anywhere stops it before anything happens; a pipe is run line by line as it
    // arrives. Returns the exit code: 0, or 2 after the first bad line (reported on stderr
    // as "grillvane: <name> line N: ...", nothing of that line applied). Once the program is
    // told to end (EndSignals) no further line runs, and the frames in hand stop at the next
    // one: EndSignals::Received comes out of the run (or of whatever plays frames after it).
    int run(std::istream& in, const std::string& name, bool checkFirst);
    // Throws ScriptError when the command cannot be carried out; nothing is changed then.
    void execute(const Command& command) { session_.execute(command); }
    bool launched() const { return session_.launched(); }
    // Ends the run as a clean quit would: the books and the preferences written.
    void finish();

private:
    void launch() override;
    void enterBackground() override;
    void enterForeground() override;
    void dump(const std::string& line) override;
    void screenshot(const Command& command) override;
    void quit() override {}  // the script stops here; finish() ends the run

    GameSession& game_;
    std::FILE* dumps_;
    std::optional<gv::RendererChoice::Mode> rendererMode_;
    std::unique_ptr<gv::OffscreenTarget> renderer_;  // made at the first screenshot
    ScriptSession session_{*this};
    bool finished_ = false;
};
