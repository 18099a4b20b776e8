/*
 * Runs automation script lines against one game session without a window. Text goes from run() to
 * session_, which parses it and calls back through the private Host overrides for what needs this
 * host: launching, screenshots, dump lines. Errors in a line travel as ScriptError and become the
 * bad-input exit code in run(). finish() must come after the last command; the destructor calls it
 * too, so the game is ended even when an exception leaves the run.
 */
#include "HeadlessRunner.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "EndSignals.h"
#include "ExitCode.h"
#include "OffscreenModule.h"
#include "ScriptError.h"
#include "app/GameSession.h"
#include "backends/headless/OffscreenTarget.h"
#include "gv/Engine.h"

HeadlessRunner::HeadlessRunner(GameSession& game, std::FILE* dumps, std::optional<gv::RendererChoice::Mode> renderer)
    : game_(game), dumps_(dumps), rendererMode_(renderer) {}

HeadlessRunner::~HeadlessRunner() { finish(); }

// The flag is set before the game is ended, so the destructor's call does nothing after an
// explicit one, even if ending threw. A run that never launched has no game to end.
void HeadlessRunner::finish() {
    if (finished_) return;
    finished_ = true;
    if (!session_.launched()) return;
    game_.end();
    renderer_.reset();
}

int HeadlessRunner::run(std::istream& in, const std::string& name, bool checkFirst) {
    auto report = [&](const ScriptError& error) {
        std::fprintf(stderr, "grillvane: %s line %d: %s\n", name.c_str(), error.line(), error.what());
        return ExitCode::kBadInput;
    };
    std::string text;
    try {
        // Parsing the whole script first means a ScriptError on the last line still comes before
        // the first command has run.
        if (checkFirst) {
            std::vector<Command> script;
            while (std::getline(in, text))
                if (auto command = session_.parse(text)) script.push_back(std::move(*command));
            // getline stops the same way at the end of input and at a read error. Only bad() tells
            // them apart, and a script cut short must not run as if it were whole.
            if (in.bad()) {
                std::fprintf(stderr, "grillvane: cannot read %s after line %d\n", name.c_str(), session_.lines());
                return ExitCode::kBadInput;
            }
            // Told to end while it was read: none of it runs.
            for (const Command& command : script) {
                if (EndSignals::received()) break;
                session_.execute(command);
                // Lines after a quit have been checked like the others but are not carried out.
                if (session_.quitRequested()) break;
            }
        } else {
            while (!session_.quitRequested() && !EndSignals::received() && std::getline(in, text)) session_.run(text);
        }
    } catch (const ScriptError& error) {
        return report(error);
    }
    // Also the result when a signal ended the loop between two lines; only EndSignals::Received,
    // thrown while frames play, leaves by exception.
    return 0;
}

void HeadlessRunner::launch() {
    GameSession::Launch launch;
    launch.width = kWidth;
    launch.height = kHeight;
    game_.launch(std::move(launch));
    // A run told to end stops between two frames, whatever plays them.
    gv::Director::instance().addFrameHook([] { EndSignals::throwIfReceived(); });
}

void HeadlessRunner::enterBackground() { game_.enterBackground(); }

void HeadlessRunner::enterForeground() { game_.enterForeground(); }

void HeadlessRunner::screenshot(const Command& command) {
    if (!renderer_) {
        gv::RendererChoice choice;
        std::string error;
        renderer_ = OffscreenModule::open(rendererMode_.value_or(gv::RendererChoice::Mode::Software), kWidth, kHeight,
                                          choice, error);
        if (!renderer_) throw ScriptError(command.line, error);
        // Logged once per run, since this block is passed over as soon as a renderer exists.
        if (rendererMode_) gv::log("%s", choice.reason.c_str());
    }
    // Written beside the target and renamed over it, so a failed write leaves no half picture.
    const std::string temp = command.path + ".tmp-" + std::to_string(::getpid());
    std::string error;
    // Cleared so that a value left by some earlier call is not taken for the cause of this
    // failure. If saveScene fails with errno still 0, its own message in `error` is kept.
    errno = 0;
    if (!renderer_->saveScene(temp, command.scale, error)) {
        if (errno) error = std::strerror(errno);
        ::unlink(temp.c_str());
        throw ScriptError(command.line, "cannot write " + command.path + ": " + error);
    }
    if (std::rename(temp.c_str(), command.path.c_str()) != 0) {
        // Kept before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(temp.c_str());
        throw ScriptError(command.line, "cannot write " + command.path + ": " + std::strerror(err));
    }
}

void HeadlessRunner::dump(const std::string& line) {
    std::fputs(line.c_str(), dumps_);
    std::fputc('\n', dumps_);
    std::fflush(dumps_);
}
