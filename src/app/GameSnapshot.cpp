#include "app/GameSnapshot.h"

#include <type_traits>
#include <typeinfo>

#include "app/HelloWorld.h"
#include "gv/Engine.h"
#include "screens/RQGameMenu.h"
#include "screens/RQGameOver.h"
#include "screens/RQOpeningView.h"
#include "screens/RQChoosingView.h"
#include "tutorial/RQGameHelpView.h"

namespace {

// The bot takes a snapshot before every step and a floor has dozens of children: a class with
// no subclasses is recognised by its exact type, without a dynamic_cast's walk up the child's
// ancestry. Most children are the engine's own pictures and labels, whose names begin otherwise
// than the game's classes': told apart by that first letter without a call.
template <class Class>
[[gnu::always_inline]] inline const Class* exactly(const gv::Node* node) {
    static_assert(std::is_final_v<Class>);
    const std::type_info& type = typeid(*node);
    if (type.name()[0] != typeid(Class).name()[0]) return nullptr;
    return type == typeid(Class) ? static_cast<const Class*>(node) : nullptr;
}

template <class... Classes>
bool anyChildIs(const gv::Node* node) {
    for (const gv::Node* child : node->getChildren())
        if ((exactly<Classes>(child) || ...)) return true;
    return false;
}

// The shown items of the layer's own menus, by tag (the first of a tag).
std::map<int, gv::Vec2> menuOf(const gv::Node* layer) {
    std::map<int, gv::Vec2> points;
    for (const gv::Node* child : layer->getChildren()) {
        const auto* menu = dynamic_cast<const gv::Menu*>(child);
        if (!menu) continue;
        // An item's position is in its menu's space, so the menu, not the layer, converts it.
        for (const gv::Node* item : menu->getChildren())
            if (dynamic_cast<const gv::MenuItem*>(item) && item->isVisible())
                points.emplace(item->getTag(), menu->convertToWorldSpace(item->getPosition()));
    }
    return points;
}

GameSnapshot::Shift shiftOf(const RQGameViewLayer& floor, const gv::Scene& scene) {
    using Floor = RQGameViewLayer;
    using Grill = RQGameViewHamburgLayer;
    GameSnapshot::Shift s;
    s.floorSerial = floor.getSerial();
    s.floor = floor.snapshot();
    // The game puts the sheet and the menu on the floor, and the tutorial on the menu or on the
    // scene.
    bool floorCovered = false;
    s.customers.reserve(Floor::kTableCount);
    for (const gv::Node* child : floor.getChildren()) {
        if (const auto* customer = exactly<RQCustomer>(child))
            s.customers.push_back({child->getTag(), customer->snapshot()});
        else if (exactly<RQGameOver>(child) || exactly<RQGameMenu>(child))
            floorCovered = true;
    }
    s.covered = floorCovered || anyChildIs<RQGameOver, RQGameMenu, RQGameHelpView>(&scene);

    const Grill* grill = floor.getGrillStation();
    const RQGameViewChipsLayer* fries = floor.getFriesStation();
    const RQGameViewDrinkLayer* drink = floor.getDrinkStation();
    s.hasStations = grill && fries && drink;
    if (!s.hasStations) return s;
    s.grill = grill->snapshot();
    s.fries = fries->snapshot();
    s.drink = drink->snapshot();
    const RQSteak* steaks[2] = {grill->getFirstSteak(), grill->getSecondSteak()};
    for (int i = 0; i < 2; ++i)
        if (steaks[i] && steaks[i]->getPortrait())
            s.steaks[i] = GameSnapshot::Steak{steaks[i]->snapshot(), steaks[i]->getPortrait()->getPosition()};

    GameSnapshot::Points& p = s.points;
    for (int t = 0; t < Floor::kTableCount; ++t) p.tableCloths[t] = floor.getTableClothPosition(t);
    for (int station : {Floor::kFries, Floor::kDrink, Floor::kGrill})
        p.stationButtons[station] = floor.getButtonPosition(Floor::kFriesButton + station);
    p.trashCan = floor.getButtonPosition(Floor::kTrashCan);
    for (int code = 0; code < Grill::kCodeCount; ++code) p.grill[code] = grill->getItemPosition(code);
    p.sausageContainer = grill->getSausageContainerPosition();
    p.steakGrill = grill->getSteakGrillPosition();
    for (int code = 0; code < RQGameViewChipsLayer::kCodeCount; ++code) p.fries[code] = fries->getItemPosition(code);
    for (int code = 0; code < RQGameViewDrinkLayer::kCodeCount; ++code) p.drink[code] = drink->getItemPosition(code);
    return s;
}

}  // namespace

GameSnapshot GameSnapshot::take() {
    GameSnapshot game;
    gv::Director& director = gv::Director::instance();
    const gv::Scene* scene = director.getRunningScene();
    const auto* transition = dynamic_cast<const gv::TransitionShrinkGrow*>(scene);
    if (transition) scene = transition->incoming();
    if (!scene || scene->getChildren().empty()) return game;
    const gv::Node* screen = scene->getChildren().front();
    const auto* floor = dynamic_cast<const RQGameViewLayer*>(screen);
    if (floor) game.shift = shiftOf(*floor, *scene);
    if (transition || director.getNextScene()) return game;

    if (floor) {
        game.screen = Screen::kFloor;
    } else if (dynamic_cast<const HelloWorld*>(screen)) {
        game.screen = Screen::kIntro;
    } else if (const auto* opening = dynamic_cast<const RQOpeningView*>(screen)) {
        game.screen = Screen::kOpening;
        game.chartShown = opening->getLedgerChart() != nullptr;
        game.menu = menuOf(opening);
    } else if (const auto* choosing = dynamic_cast<const RQChoosingView*>(screen)) {
        game.screen = choosing->getList() == RQChoosingView::List::kMode ? Screen::kModeChoice : Screen::kDifficultyChoice;
        game.menu = menuOf(screen);
    } else {
        game.screen = Screen::kOther;
    }
    return game;
}
