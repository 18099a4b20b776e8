// The window module's entry points (built into libgrillvane_window.so, not into the program).
#include <cstring>
#include <string>

#include "WindowModule.h"
#include "backends/sdl/SdlMessageBox.h"
#include "backends/sdl/SdlWindow.h"

namespace {

// Packs a result for the C callers. On failure the reason is cut to fit: strncpy adds no
// terminator when it runs out of room, so the last byte is set by hand. The size check keeps size
// - 1 from wrapping at 0; on success the buffer is left untouched.
int answer(bool ok, const std::string& reason, char* why, unsigned long size) {
    if (!ok && size > 0) {
        std::strncpy(why, reason.c_str(), size - 1);
        why[size - 1] = '\0';
    }
    return ok ? 1 : 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int grillvane_run_window(const WindowOptions* options) {
    return runWindow(*options);
}

extern "C" __attribute__((visibility("default"))) int grillvane_window_display(char* why, unsigned long size) {
    std::string reason;
    // answer takes reason by reference, so it sees the text whichever argument is evaluated first.
    return answer(gv::SdlWindow::displayReachable(reason), reason, why, size);
}

extern "C" __attribute__((visibility("default"))) int grillvane_tell_player(const char* text, char* why,
                                                                           unsigned long size) {
    std::string reason;
    return answer(gv::SdlMessageBox::show(kWindowTitle, text, reason), reason, why, size);
}
