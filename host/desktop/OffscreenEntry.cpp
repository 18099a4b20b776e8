// The offscreen module's entry point (built into libgrillvane_offscreen.so, not into the program).
#include "OffscreenModule.h"
#include "backends/headless/OffscreenTarget.h"

extern "C" __attribute__((visibility("default"))) gv::OffscreenTarget* grillvane_open_offscreen(int mode, int width,
                                                                                                 int height,
                                                                                                 gv::RendererChoice* choice) {
    return gv::OffscreenTarget::open(static_cast<gv::RendererChoice::Mode>(mode), width, height, *choice).release();
}
