#pragma once
#include <functional>

#include "stations/DishFamily.h"

// Where a station's work goes once it leaves the station: the floor fills one in, hands it to
// its kitchen, and the kitchen to each station it builds. What is left empty hears nothing: a
// station with an empty counter (the tutorial's, a station on its own) sends and throws away
// as ever, and nothing is charged.
struct Counter {
    // A dish of this family sent from the station has reached its table.
    std::function<void(DishFamily family)> dishLanded;
    // Thrown-away things have reached the rubbish can.
    std::function<void()> trashReachedCan;
    // One thrown-away material, by its waste index (0-4 burger, 5-9 hot-dog materials).
    std::function<void(int wasteIndex)> materialWasted;
};
