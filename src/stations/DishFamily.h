#pragma once

// The kind of dish a station tells its counter has landed at a table (Counter::dishLanded);
// the floor strikes one dish of that kind from the customer's order. The numbers are the ones
// the floor's per-family lists are kept by (family - 1).
enum class DishFamily {
    kBurger = 1,
    kDrink = 2,
    kFries = 3,
    kDessert = 4,
    kHotDog = 5,
};

inline constexpr int kDishFamilyCount = 5;
