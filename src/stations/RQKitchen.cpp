/*
 * Keeps three cooking stations and their switch buttons as children of one floor node and swaps
 * which station is on screen. placeButtons() and buildStations() fill the floor according to the
 * current inView; after that show() calls setShown() twice, once for the station leaving and once
 * for the one arriving. Positions change by relative steps of one window height, so a station has
 * to be moved down and up in turn. Buttons are found again by tag, stations by the pointers that
 * removeStations() clears.
 */
#include "stations/RQKitchen.h"

#include "gv/Director.h"
#include "gv/Sprite.h"
#include "gv/SpriteFrame.h"
#include "stations/ClearCues.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"

namespace {

// By station: fries, drink, grill.
const char* const kPlainButtons[] = {"RQGameViewMenuChips.png", "RQGameViewMenuDrink.png",
                                     "RQGameViewMenuHamburg.png"};
const char* const kSelectedButtons[] = {"RQGameViewMenuChipsSelected.png", "RQGameViewMenuDrinkSelected.png",
                                        "RQGameViewMenuHamburgSelected.png"};
constexpr float kButtonInset = 5;
// How many 5/4 button heights above the middle of the window a station's button stands.
constexpr float kButtonRows[] = {1, 0, -1};

float windowHeight() { return gv::Director::instance().getWinSize().height; }

}  // namespace

RQKitchen::RQKitchen(gv::Node* floor, int firstButtonTag, Use use, Counter counter)
    : floor(floor), firstButtonTag(firstButtonTag), use(use), counter(std::move(counter)) {}

void RQKitchen::placeButtons() {
    const float H = windowHeight();
    for (Station station : {kGrill, kDrink, kFries}) {
        const char* picture = station == inView ? kSelectedButtons[station] : kPlainButtons[station];
        gv::Sprite* button = gv::Sprite::create(picture);
        // A picture that fails to load costs just its own button; showButton() later finds no
        // child under that tag and returns.
        if (!button) continue;
        floor->addChild(button, 0, firstButtonTag + station);
        const gv::Size s = button->getContentSize();
        // Neighbouring centres stand 5/4 of a button height apart: buttons 80 high are 100 apart,
        // with a gap of 20.
        button->setPosition(s.width / 2 + kButtonInset, H / 2 + kButtonRows[station] * s.height * 5 / 4);
        if (station == inView) ClearCues::outline(button);
    }
}

void RQKitchen::buildStations() {
    const auto add = [this](RQStationLayer* station, Station which) {
        if (!station) return;
        station->setCounter(counter);
        if (use == Use::kDisplay) station->setBackTag(RQStationLayer::kDisplayBackTag);
        floor->addChild(station);
        // inView survives removeStations(), so stations built again are laid out for the station
        // last shown.
        if (which != inView) goToBackground(station);
        if (use == Use::kDisplay) station->setTouchEnabled(false);
    };
    grill = RQGameViewHamburgLayer::create();
    add(grill, kGrill);
    fries = RQGameViewChipsLayer::create();
    add(fries, kFries);
    drink = RQGameViewDrinkLayer::create();
    add(drink, kDrink);
}

void RQKitchen::show(Station station) {
    // The old station leaves before the new one arrives, and inView changes last because the first
    // call needs its old value. For the station already in view the two moves cancel out; in a
    // shift, the other order would leave it marked as running in the background.
    setShown(inView, false);
    setShown(station, true);
    inView = station;
}

void RQKitchen::setShown(Station station, bool shown) {
    showButton(station, shown);
    RQStationLayer* layer = getStation(station);
    if (shown) comeToShow(layer);
    else goToBackground(layer);
    if (use != Use::kShift || !layer) return;
    layer->setIsRunInBackground(!shown);
    if (shown) layer->getFocus();
    else layer->removeFocus();
    // From here on the layer is fries itself, already tested for null.
    if (station != kFries) return;
    if (shown) fries->resumeParticalSystem();
    else fries->stopParticalSystem();
}

void RQKitchen::removeStations() {
    for (RQStationLayer* station : {getStation(kGrill), getStation(kFries), getStation(kDrink)})
        if (station) station->removeFromParent();
    grill = nullptr;
    fries = nullptr;
    drink = nullptr;
}

RQStationLayer* RQKitchen::getStation(Station station) const {
    switch (station) {
        case kFries: return fries;
        case kDrink: return drink;
        case kGrill: return grill;
    }
    return nullptr;
}

void RQKitchen::comeToShow(gv::Node* station) {
    if (station) station->setPosition(station->getPositionX(), station->getPositionY() + windowHeight());
}

void RQKitchen::goToBackground(gv::Node* station) {
    if (station) station->setPosition(station->getPositionX(), station->getPositionY() - windowHeight());
}

void RQKitchen::showButton(Station station, bool selected) const {
    auto* button = dynamic_cast<gv::Sprite*>(floor->getChildByTag(firstButtonTag + station));
    if (!button) return;
    const char* picture = selected ? kSelectedButtons[station] : kPlainButtons[station];
    if (gv::SpriteFrame* frame = gv::SpriteFrame::createWithFile(picture)) button->setDisplayFrame(frame);
    if (selected) ClearCues::outline(button);
    else ClearCues::removeOutline(button);
}
