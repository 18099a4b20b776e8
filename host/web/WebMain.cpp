// The page's entry points: page.js calls these (through the module's exports) for every
// event the browser delivers. The strings returned stay valid until the next call.
#include <emscripten.h>

#include <string>

#include "WebHost.h"
#include "gv/Director.h"
#include "gv/Log.h"

namespace {

std::string gReply;

// page.js numbers a pointer's phases 0 down, 1 move, 2 up and 3 cancel.
gv::TouchPhase touchPhase(int pagePhase) {
    switch (pagePhase) {
    case 0: return gv::TouchPhase::Began;
    case 1: return gv::TouchPhase::Moved;
    case 2: return gv::TouchPhase::Ended;
    default: return gv::TouchPhase::Cancelled;
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int gv_start(int automation, int storageKept, int width, int height) {
    return web::WebHost::instance().start(automation != 0, storageKept != 0, width, height) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void gv_launch() { web::WebHost::instance().launchGame(); }
EMSCRIPTEN_KEEPALIVE double gv_frame(double nowMs) { return web::WebHost::instance().frame(nowMs); }
EMSCRIPTEN_KEEPALIVE void gv_resize(int width, int height) { web::WebHost::instance().resize(width, height); }
EMSCRIPTEN_KEEPALIVE int gv_art_scale() { return web::WebHost::instance().artScale(); }
EMSCRIPTEN_KEEPALIVE void gv_art_arrived(int scale, int whole) { web::WebHost::instance().artArrived(scale, whole != 0); }
EMSCRIPTEN_KEEPALIVE void gv_context_lost() { web::WebHost::instance().contextLost(); }
EMSCRIPTEN_KEEPALIVE void gv_touch(int phase, int id, float x, float y) {
    web::WebHost::instance().touch(touchPhase(phase), id, x, y);
}
EMSCRIPTEN_KEEPALIVE void gv_back() { web::WebHost::instance().back(); }
// A key by the name the game's bindings use; 1 when the game did something with it.
EMSCRIPTEN_KEEPALIVE int gv_key(const char* name, int shift, int repeat) {
    return web::WebHost::instance().key(name, shift != 0, repeat != 0) ? 1 : 0;
}
// A controller's button by name ("a", "start", "up", ...), and its left stick (y up).
EMSCRIPTEN_KEEPALIVE int gv_pad(const char* button) { return web::WebHost::instance().pad(button) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void gv_pad_stick(float x, float y) { web::WebHost::instance().padStick(x, y); }
// The canvas's pixels a millimetre, for the touch slop.
EMSCRIPTEN_KEEPALIVE void gv_density(float pixelsPerMm) { gv::Director::instance().setOutputDensity(pixelsPerMm); }
EMSCRIPTEN_KEEPALIVE void gv_lifecycle(int background) { web::WebHost::instance().lifecycle(background != 0); }
EMSCRIPTEN_KEEPALIVE void gv_flush_preferences() { web::WebHost::instance().flushPreferences(); }
EMSCRIPTEN_KEEPALIVE void gv_step_back() { web::WebHost::instance().stepBack(); }
// Empty when the line ran, else its error.
EMSCRIPTEN_KEEPALIVE const char* gv_command(const char* line) {
    gReply = web::WebHost::instance().command(line);
    return gReply.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* gv_answer() { return web::WebHost::instance().answer().c_str(); }
EMSCRIPTEN_KEEPALIVE int gv_canvas_waiting() { return web::WebHost::instance().canvasWaiting() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int gv_redraw() { return web::WebHost::instance().redraw() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int gv_screenshot_waiting() { return web::WebHost::instance().screenshotWaiting() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int gv_screenshot_again() { return web::WebHost::instance().screenshotAgain() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double gv_frames_drawn() { return static_cast<double>(web::WebHost::instance().framesDrawn()); }
// A books file the player chose, written by page.js into the page's files at `path`.
EMSCRIPTEN_KEEPALIVE void gv_books_offer(const char* path, const char* name) {
    web::WebHost::instance().offerBooks(path, name);
}
// A line of the page's own for the game's log (what became of a "Share").
EMSCRIPTEN_KEEPALIVE void gv_log(const char* line) { gv::log("%s", line); }

}  // extern "C"

int main() { return 0; }  // page.js starts the game once the saved books are loaded
