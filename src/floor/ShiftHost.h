#pragma once
#include <functional>

class RQGameViewLayer;

// What the floor asks of the game around it: the pause menu over a paused shift and the
// earnings sheet over a finished one. The app fills one in for the run
// (RQGameViewLayer::setShiftHost); without one, or with a part left empty, the floor pauses
// and ends with nothing over it.
struct ShiftHost {
    // Lays the pause menu over the floor, which pauses itself next.
    std::function<void(RQGameViewLayer& floor)> pauseMenuOver;
    // Lays the shift's earnings sheet over the floor, which has paused and booked everything.
    std::function<void(RQGameViewLayer& floor)> earningsOver;
};
