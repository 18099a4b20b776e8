/*
 * Reads and writes the window's place in the preferences and fits a remembered place to the
 * displays present now. Reading is all or nothing: one unusable value discards the whole
 * placement. Fitting picks a display by the window's centre, settles the size first and then the
 * position, which depends on that size.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <climits>

#include "data/PreferenceKeys.h"
#include "gv/PreferenceStore.h"

namespace {

// The stored int, when there is one within [low, high]; getInt answers `INT_MIN` for none.
std::optional<int> storedInt(const char* key, int low, int high) {
    const int value = gv::PreferenceStore::instance().getInt(key, INT_MIN);
    if (value == INT_MIN || value < low || value > high) return std::nullopt;
    return value;
}

// The right and bottom edges are outside, so with displays side by side at 0 and 1920, x = 1920
// belongs to the second alone.
bool holds(const WindowPlacement::Rect& display, int x, int y) {
    return x >= display.x && x < display.x + display.width && y >= display.y && y < display.y + display.height;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::stored() {
    const auto x = storedInt(prefs::kWindowX, -kMaxPlace, kMaxPlace);
    const auto y = storedInt(prefs::kWindowY, -kMaxPlace, kMaxPlace);
    const auto width = storedInt(prefs::kWindowWidth, 1, kMaxSize);
    const auto height = storedInt(prefs::kWindowHeight, 1, kMaxSize);
    const gv::PreferenceStore& store = gv::PreferenceStore::instance();
    // Read with either default, the answer is the same only when a bool is stored.
    const bool full = store.getBool(prefs::kWindowFullScreen, true);
    if (!x || !y || !width || !height || full != store.getBool(prefs::kWindowFullScreen, false)) return std::nullopt;
    WindowPlacement placement;
    placement.window = {*x, *y, *width, *height};
    placement.fullScreen = full;
    return placement;
}

// Sets the values without flushing; runWindow flushes the preferences at its end.
void WindowPlacement::store() const {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    store.setInt(prefs::kWindowX, window.x);
    store.setInt(prefs::kWindowY, window.y);
    store.setInt(prefs::kWindowWidth, window.width);
    store.setInt(prefs::kWindowHeight, window.height);
    store.setBool(prefs::kWindowFullScreen, fullScreen);
}

WindowPlacement::Rect WindowPlacement::minimumOn(const Rect& display) {
    // The inner max keeps each side at least 1 even for an empty display area; a 640 x 400 display
    // gives 640 x 400.
    return {0, 0, std::min(kMinWidth, std::max(display.width, 1)), std::min(kMinHeight, std::max(display.height, 1))};
}

WindowPlacement WindowPlacement::fittedTo(const std::vector<Rect>& displays) const {
    if (displays.empty()) return *this;
    const int centreX = window.x + window.width / 2, centreY = window.y + window.height / 2;
    const auto on = std::find_if(displays.begin(), displays.end(),
                                 [&](const Rect& d) { return holds(d, centreX, centreY); });
    const Rect& display = on != displays.end() ? *on : displays.front();
    const Rect minimum = minimumOn(display);
    WindowPlacement fitted = *this;
    Rect& w = fitted.window;
    // The minimum is never above the upper bound, as clamp requires.
    w.width = std::clamp(w.width, minimum.width, std::max(display.width, minimum.width));
    w.height = std::clamp(w.height, minimum.height, std::max(display.height, minimum.height));
    if (on == displays.end()) {
        w.x = display.x + (display.width - w.width) / 2;
        w.y = display.y + (display.height - w.height) / 2;
    } else {
        // The size already fits here, so the upper bound cannot fall below the display's own edge.
        // A 1600 x 900 window at 200, 100 on a 1366 x 768 display at 0, 0 has its centre at 1000,
        // 550, shrinks to 1366 x 768 and moves to 0, 0.
        w.x = std::clamp(w.x, display.x, display.x + display.width - w.width);
        w.y = std::clamp(w.y, display.y, display.y + display.height - w.height);
    }
    return fitted;
}
