#pragma once
#include <string>

// The player's data folder (the books and the settings) when no --data-dir names one:
// $XDG_DATA_HOME/grillvane where that is an absolute path (a relative one is ignored, as the
// XDG rules say: it would put the books under whatever folder the game was started from), else
// ~/.local/share/grillvane, the home taken from $HOME or, where that is not set, from the
// password database.
class DataFolder {
public:
    static constexpr const char* kName = "grillvane";

    // What the user's session says of it.
    struct Environment {
        std::string xdgDataHome;  // $XDG_DATA_HOME, empty when unset
        std::string home;         // $HOME, empty when unset
        std::string accountHome;  // the home in the user's password entry, empty when none (looked up only without $HOME)
        static Environment fromProcess();
    };
    // Empty when there is no home to put it in.
    static std::string defaultFor(const Environment& env);
};
