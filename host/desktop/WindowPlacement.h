#pragma once
#include <optional>
#include <vector>

// The desktop window's size and place, and whether it was in full screen, as the player left
// them: kept in the preferences between runs (never in the books), in the window system's
// units. The size and place are those out of full screen, so that leaving full screen in the
// next run finds them; the place is that of the window's frame (its inside where it has none).
struct WindowPlacement {
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    // The smallest window: the game at its design size, as at scale 1.
    static constexpr int kMinWidth = 800, kMinHeight = 480;
    // A stored size or place past these is not a window's.
    static constexpr int kMaxSize = 16384, kMaxPlace = 65536;

    Rect window;
    bool fullScreen = false;

    // What the last run stored; none when nothing was, or a value is missing, of another type
    // or out of bounds.
    static std::optional<WindowPlacement> stored();
    void store() const;
    // The smallest window on a display of that usable area: 800 x 480, or the whole of a
    // smaller display.
    static Rect minimumOn(const Rect& display);
    // The same window on these displays (their usable areas): on the display that holds its
    // centre, no smaller than the minimum there, shrunk to fit and moved into it; centred on the
    // first display when none holds it (a screen unplugged since). Unchanged without displays.
    WindowPlacement fittedTo(const std::vector<Rect>& displays) const;
};
