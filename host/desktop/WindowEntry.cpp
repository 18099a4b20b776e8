// The window module's entry point (built into libgrillvane_window.so, not into the program).
#include "WindowModule.h"

extern "C" __attribute__((visibility("default"))) int grillvane_run_window(const WindowOptions* options) {
    return runWindow(*options);
}
