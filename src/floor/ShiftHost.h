#pragma once

class RQGameViewLayer;

// What the floor asks of the game around it: the pause menu over a paused shift and the
// earnings sheet over a finished one. The app provides one for the run
// (RQGameViewLayer::setShiftHost); without one the floor pauses and ends with nothing over it.
class ShiftHost {
public:
    // Lays the pause menu over the floor, which pauses itself next.
    virtual void openPauseMenu(RQGameViewLayer& floor) = 0;
    // Lays the shift's earnings sheet over the floor, which has paused and booked everything.
    virtual void showEarnings(RQGameViewLayer& floor) = 0;

protected:
    ~ShiftHost() = default;
};
