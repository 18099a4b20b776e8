// The window's placement between runs: what the preferences hold is taken only when it is a
// window's, and a remembered window is fitted to the screens there are now.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "WindowPlacement.h"
#include "gv/PreferenceStore.h"

// Where gtest and the messages find it, beside the type.
std::ostream& operator<<(std::ostream& os, const WindowPlacement::Rect& r) {
    // Size first, then position, so a failed comparison reads like "1000 x 600 at 460, 240".
    return os << r.width << " x " << r.height << " at " << r.x << ", " << r.y;
}

namespace {

using Rect = WindowPlacement::Rect;

// One row of the fit table: `window` is the remembered rectangle, `displays` the screens present
// now. The order of the screens matters, because a window lying on none of them is centred on the
// first.
struct FitCase {
    const char* name;
    Rect window;
    std::vector<Rect> displays;
    Rect fitted;
};

const Rect kFullHd{0, 0, 1920, 1080};
// Starts at x = 1920, the first column past kFullHd's 0 to 1919, so the two screens adjoin without
// a gap or an overlap.
const Rect kRightOfIt{1920, 0, 2560, 1440};

// Moving in keeps the size and pulls the far edges back: 1920 - 1000 = 920 and 1080 - 600 = 480.
// Centring halves what is left over: (1920 - 1000) / 2 = 460 and (1080 - 600) / 2 = 240. The
// smallest window is 800 x 480, but a screen of 640 x 400 overrides that minimum.
const FitCase kFits[] = {
    {"on the screen: as it was", {100, 80, 1000, 600}, {kFullHd}, {100, 80, 1000, 600}},
    {"on the second screen: as it was", {2100, 300, 1000, 600}, {kFullHd, kRightOfIt}, {2100, 300, 1000, 600}},
    {"smaller than the game: grown", {100, 80, 400, 240}, {kFullHd}, {100, 80, 800, 480}},
    {"larger than the screen: shrunk onto it", {-50, -20, 3000, 2000}, {kFullHd}, {0, 0, 1920, 1080}},
    {"over the edge: moved in", {1200, 700, 1000, 600}, {kFullHd}, {920, 480, 1000, 600}},
    {"its screen unplugged: centred on the first", {2100, 300, 1000, 600}, {kFullHd}, {460, 240, 1000, 600}},
    {"a screen smaller than the game: the whole of it", {0, 0, 800, 480}, {{0, 0, 640, 400}}, {0, 0, 640, 400}},
    {"no screens known: as it was", {5000, 5000, 1000, 600}, {}, {5000, 5000, 1000, 600}},
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, OnTheScreensThereAreNow) {
    const FitCase& c = GetParam();
    WindowPlacement placement;
    placement.window = c.window;
    // Set so that the check after the fit can tell that fittedTo() carries the flag over while it
    // changes the rectangle.
    placement.fullScreen = true;
    const WindowPlacement fitted = placement.fittedTo(c.displays);
    EXPECT_EQ(fitted.window, c.fitted) << c.name << ": " << fitted.window;
    EXPECT_TRUE(fitted.fullScreen);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowFit, ::testing::ValuesIn(kFits), [](const auto& info) {
    std::string name;
    // gtest takes only letters, digits and underscores in a test name, so "on the screen: as it
    // was" becomes "onthescreenasitwas". What is left must still differ from row to row, since
    // duplicate names are refused. The cast keeps isalnum() defined for negative chars.
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

class WindowPlacementStore : public ServiceFixture {
protected:
    // The store is one shared instance, so the file has to be written before load(), and load()
    // has to run before stored() can see this text.
    std::optional<WindowPlacement> storedFrom(const std::string& json) {
        write(path(gv::PreferenceStore::kFileName), json);
        gv::PreferenceStore::instance().load();
        return WindowPlacement::stored();
    }
};

TEST_F(WindowPlacementStore, WhatOneRunStoresTheNextFinds) {
    EXPECT_FALSE(WindowPlacement::stored());  // a first run: the default window
    WindowPlacement placement;
    // A negative x is a legitimate place, as on a screen to the left of the first, so the sign has
    // to survive the round trip.
    placement.window = {-300, 40, 1280, 768};
    placement.fullScreen = true;
    placement.store();
    // Flushing and loading again takes the values through the file, as a second run would.
    ASSERT_TRUE(gv::PreferenceStore::instance().flush());
    gv::PreferenceStore::instance().load();
    const std::optional<WindowPlacement> stored = WindowPlacement::stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->window, placement.window) << stored->window;
    EXPECT_TRUE(stored->fullScreen);
}

TEST_F(WindowPlacementStore, AnythingButAWindowsPlacementIsPassedOver) {
    // From the second row on, a single value is wrong: a height in quotes, a width of zero, a
    // width of 90000, an x too big for a 32-bit int, a fractional x, and a number in place of a
    // boolean.
    const char* const kBad[] = {
        R"({"windowX": 10, "windowY": 20, "windowWidth": 900})",  // a key missing
        R"({"windowX": 10, "windowY": 20, "windowWidth": 900, "windowHeight": "540", "windowFullScreen": false})",
        R"({"windowX": 10, "windowY": 20, "windowWidth": 0, "windowHeight": 540, "windowFullScreen": false})",
        R"({"windowX": 10, "windowY": 20, "windowWidth": 90000, "windowHeight": 540, "windowFullScreen": false})",
        R"({"windowX": 1e12, "windowY": 20, "windowWidth": 900, "windowHeight": 540, "windowFullScreen": false})",
        R"({"windowX": 10.5, "windowY": 20, "windowWidth": 900, "windowHeight": 540, "windowFullScreen": false})",
        R"({"windowX": 10, "windowY": 20, "windowWidth": 900, "windowHeight": 540, "windowFullScreen": 1})",
    };
    for (const char* json : kBad) EXPECT_FALSE(storedFrom(json)) << json;
    // The counterpart to the bad rows: the same keys with sound values are accepted, so the
    // refusals above come from the values. The negative y is valid too.
    const auto good =
        storedFrom(R"({"windowX": 10, "windowY": -20, "windowWidth": 900, "windowHeight": 540, "windowFullScreen": false})");
    ASSERT_TRUE(good);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(good->window, (Rect{10, -20, 900, 540}));
    EXPECT_FALSE(good->fullScreen);
}

}  // namespace
