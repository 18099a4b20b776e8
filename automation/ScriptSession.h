#pragma once
#include <optional>
#include <string>

#include "Command.h"

// The runner's language carried out on the game, for every host that runs scripts (the
// headless runner, the page's window.grillvane): the launch with the first command that needs
// the game, a seed given before it, the clock, frames, touches, the lifecycle, `dump`,
// `screenshot` and `quit`. The host is asked only for what differs between hosts.
//
// Order of a launch: the host's start-up (its services, then the game's, which seeds lrand48
// from the clock), then a `seed` given before the launch, then the first frame, which puts the
// first scene on (so a tap right after launch reaches it, as in a window). A `seed` before the
// launch so decides every draw of the frames; a `date` before it decides the game's first day.
class ScriptSession {
public:
    static constexpr unsigned kLaunchFrames = 1;  // frames a launch runs

    // What the session asks of the host that drives it.
    class Host {
    public:
        // The host's part of a launch: its services, then the game's start-up.
        virtual void launch() = 0;
        virtual void enterBackground() = 0;
        virtual void enterForeground() = 0;
        // Hands on one dump line (no line end).
        virtual void dump(const std::string& line) = 0;
        // What the host refuses of a screenshot line before anything of it runs (the game not
        // launched yet); throws ScriptError. The path was checked already.
        virtual void checkScreenshot(const Command&) {}
        // Writes the screen to the command's path, already checked; throws ScriptError when
        // it cannot.
        virtual void screenshot(const Command& command) = 0;
        // `quit` ran.
        virtual void quit() = 0;

    protected:
        ~Host() = default;
    };

    explicit ScriptSession(Host& host) : host_(host) {}

    // The next line of the script as a command, or nothing for a blank line or a comment.
    // Every line counts, as on a pipe. Throws ScriptError for a bad line.
    std::optional<Command> parse(const std::string& text);
    // Parses and carries out the next line; once `quit` ran, every line is refused.
    void run(const std::string& text);
    // Throws ScriptError when the command cannot be carried out; nothing is changed then.
    void execute(const Command& command);
    // What the `launch` command does; the host calls it itself to start the game at once.
    void launch();

    bool launched() const { return launched_; }
    bool quitRequested() const { return quit_; }
    int lines() const { return lines_; }

private:
    void ticks(unsigned frames);
    void exportBooks(const Command& command);
    void importBooks(const Command& command);

    Host& host_;
    std::optional<long> pendingSeed_;
    int lines_ = 0;
    bool launched_ = false;
    bool quit_ = false;
};
