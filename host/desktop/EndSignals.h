#pragma once

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP) end the run as `quit` or a
// closed window does: the books closed and their log folded, the preferences written. The
// handler only notes the first signal and writes a byte into a pipe of its own; the frame
// loop, the runner's input and its frames look at it, and the program then exits with
// exitCode(). A signal the parent set to be ignored (a background job's SIGINT, nohup's SIGHUP)
// stays ignored.
class EndSignals {
public:
    // Thrown at the start of a frame once a signal came (throwIfReceived), so whatever plays
    // frames (a script's wait, the bot, the monkey) stops there, between two frames, and hands
    // the run back to the runner to end it.
    struct Received {
        int signal;
    };

    // Once, before anything else of the program, so that no library installs handlers of its
    // own first (SDL keeps those it finds).
    static void install();
    // The first signal that came, 0 while none did.
    static int received();
    // Readable once a signal came: for waiting on input and the signal at once (poll).
    static int wakeFd();
    static void throwIfReceived();
    // 128 + the signal's number, as a shell says a program ended by it.
    static int exitCode();
};
