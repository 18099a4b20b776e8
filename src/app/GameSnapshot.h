#pragma once
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "floor/RQCustomer.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Geometry.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQSteak.h"

// The running game at one moment, as plain values: which screen is up and where its menu's
// buttons are; during a shift the snapshots of the floor, its customers and its stations (the
// members the automation's dump lists) and the points a finger taps there. The bot plays from
// it and never reaches into the nodes.
struct GameSnapshot {
    enum class Screen {
        kNone,               // no scene yet, or one still coming in: nothing takes a tap
        kIntro,              // the first launch's picture
        kOpening,            // the opening view
        kModeChoice,         // the choosing view's list of modes
        kDifficultyChoice,   // its list of difficulties
        kFloor,              // a shift
        kOther,              // settings, the rank list, the tutorial as a scene of its own
    };

    struct Customer {
        int tag = 0;  // the node's tag, which the floor's dishes on their way name
        RQCustomer::Snapshot members;
    };
    struct Steak {
        RQSteak::Snapshot members;
        gv::Vec2 at;  // where its picture is now, in the grill's space
    };
    // Where a finger taps, in window points; a station's as they are while it is in view. Each
    // station's items by selection code; (0, 0) where a node is missing.
    struct Points {
        std::array<gv::Vec2, RQGameViewLayer::kTableCount> tableCloths{};
        std::array<gv::Vec2, 3> stationButtons{};  // by RQKitchen::Station
        gv::Vec2 trashCan;
        std::array<gv::Vec2, RQGameViewHamburgLayer::kCodeCount> grill{};
        gv::Vec2 sausageContainer;
        gv::Vec2 steakGrill;  // the middle of the grill both steak places lie on
        std::array<gv::Vec2, RQGameViewChipsLayer::kCodeCount> fries{};
        std::array<gv::Vec2, RQGameViewDrinkLayer::kCodeCount> drink{};
    };
    struct Shift {
        unsigned floorSerial = 0;  // tells one shift's floor from the next one's
        RQGameViewLayer::Snapshot floor;
        // The earnings sheet or the pause menu lies over the floor (or the tutorial over that).
        bool covered = false;
        std::vector<Customer> customers;  // in the floor's drawing order
        // False when the floor lacks a station (a picture it could not do without); the
        // stations' snapshots and points are then left empty.
        bool hasStations = false;
        RQGameViewHamburgLayer::Snapshot grill;
        RQGameViewChipsLayer::Snapshot fries;
        RQGameViewDrinkLayer::Snapshot drink;
        std::array<std::optional<Steak>, 2> steaks;  // the upper and the lower grill place's
        Points points;
    };

    Screen screen = Screen::kNone;
    // The buttons of the screen's menus that are shown, by tag, in window points (the opening
    // view's, the choices').
    std::map<int, gv::Vec2> menu;
    bool chartShown = false;  // the month's takings over the opening view
    // The shift whose floor is on screen, or coming in (the screen is kNone meanwhile).
    std::optional<Shift> shift;

    // The running scene as it is now.
    static GameSnapshot take();
};
