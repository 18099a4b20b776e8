#pragma once
#include "stations/DishFamily.h"

// Where a station's work goes once it leaves the station: the floor hands its kitchen one, and
// the kitchen hands it to each station it builds. A station without one (the tutorial's, a
// station on its own) sends and throws away as ever, and nobody hears of it.
class Counter {
public:
    // A dish of this family sent from the station has reached its table.
    virtual void offerFoodHasDown(DishFamily family) = 0;
    // Thrown-away things have reached the rubbish can.
    virtual void trashCanCollectTrash() = 0;
    // One thrown-away material, by its waste index (0-4 burger, 5-9 hot-dog materials).
    virtual void wastedMaterialIncreased(int index) = 0;

protected:
    ~Counter() = default;
};
