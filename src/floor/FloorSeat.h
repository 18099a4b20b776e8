#pragma once
#include <functional>

// The floor as a customer seated on it sees it: what the customer asks of the floor and tells
// it from walking in to checking out. The floor fills one in for each customer it seats; what
// is left empty hears nothing (a customer on no floor keeps the first portrait kind).
struct FloorSeat {
    // A portrait kind 1..8 not used by another customer on the floor; counts the customer.
    std::function<int(int tableTag)> kindFor;
    // The order drawn for the table (0..3), dish by dish.
    std::function<void(int table, int o1, int o2, int o3)> orderTaken;
    // The customer has sat down, or walked out while the shift goes on: the floor may bring the
    // next one.
    std::function<void()> nextCustomerMayCome;
    std::function<void()> leftUnserved;
    std::function<void()> wasServed;
    // The customer leaves: its dishes no longer count against the floor's cap, its table is
    // left.
    std::function<void(int dishes)> dishesReleased;
    std::function<void(int customerTag)> tableLeft;
    // The customer has walked out of the picture: its money, if any, lies on the table.
    std::function<void(int tableTag)> checkedOut;
    std::function<bool()> shiftHasEnded;
};
