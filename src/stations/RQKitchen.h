#pragma once
#include "stations/Counter.h"

namespace gv {
class Node;
}
class RQGameViewChipsLayer;
class RQGameViewDrinkLayer;
class RQGameViewHamburgLayer;
class RQStationLayer;

// The kitchen of a floor: the grill, the fries station and the drink and dessert station, of
// which one is in view while the others wait one window height down, and the three buttons
// that switch between them. A shift's floor and the tutorial's still floor each hold one; the
// stations and the buttons are children of that floor, which owns them, and the stations send
// their work to the counter the floor fills in (an empty one for the tutorial's).
class RQKitchen {
public:
    // The stations; a button's tag is the kitchen's first button tag plus its station.
    enum Station { kFries = 0, kDrink = 1, kGrill = 2 };

    // kShift: the stations take taps, and the one put away loses its selection and takes
    // no taps until it is back. kDisplay: the tutorial's, which only show (back tag 2).
    enum class Use { kShift, kDisplay };

    RQKitchen(gv::Node* floor, int firstButtonTag, Use use, Counter counter = {});

    // The three buttons at the left edge, the grill's at the top and shown selected.
    void placeButtons();
    // The grill, fries and drink stations, built and added in this order; the grill in view.
    void buildStations();
    // Puts the station in view away and brings this one in, with its button shown selected.
    void show(Station station);
    // Takes the stations off the floor.
    void removeStations();

    Station getStationInView() const { return inView; }
    RQStationLayer* getStation(Station station) const;
    RQGameViewHamburgLayer* getGrill() const { return grill; }
    RQGameViewChipsLayer* getFries() const { return fries; }
    RQGameViewDrinkLayer* getDrink() const { return drink; }

    // A station comes into view by moving up one window height, and leaves by moving down.
    static void comeToShow(gv::Node* station);
    static void goToBackground(gv::Node* station);

private:
    // Moves the station (and, in a shift, tells it) and shows its button plain or selected.
    void setShown(Station station, bool shown);
    void showButton(Station station, bool selected) const;

    gv::Node* floor;
    int firstButtonTag;
    Use use;
    Counter counter;
    Station inView = kGrill;
    RQGameViewHamburgLayer* grill = nullptr;
    RQGameViewChipsLayer* fries = nullptr;
    RQGameViewDrinkLayer* drink = nullptr;
};
