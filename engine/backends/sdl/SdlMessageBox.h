#pragma once
#include <string>

namespace gv {

// A plain message for the player over the desktop, with an OK button: for what the window's
// host must say instead of opening its window (the game cannot start). Needs no engine and no
// window of the game's. Blocks until the player closes it.
class SdlMessageBox {
public:
    // False, with SDL's reason in `why`, when none could be shown (no display, say).
    static bool show(const std::string& title, const std::string& text, std::string& why);
};

}  // namespace gv
