#pragma once

// What the program's exit code says (a shell's 128 + N for a run ended by signal N comes from
// EndSignals).
struct ExitCode {
    static constexpr int kDone = 0;
    // Something of the program's own failed: the window or a module would not open, the
    // resources are not found, the bot or the monkey found the books wrong.
    static constexpr int kFault = 1;
    // Bad flags, a bad script line, a data folder that cannot be used.
    static constexpr int kBadInput = 2;
    // The data folder's books are open in another copy of the game; nothing was changed.
    static constexpr int kOpenElsewhere = 3;
    // A window was asked for where there is no display to show it.
    static constexpr int kNoDisplay = 4;
};
