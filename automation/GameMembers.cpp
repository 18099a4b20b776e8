#include "GameMembers.h"

#include <optional>

#include "floor/RQCustomer.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Node.h"
#include "screens/RQGameMenu.h"
#include "screens/RQGameOver.h"
#include "screens/RQLedgerChart.h"
#include "screens/RQOpeningView.h"
#include "screens/RQRankView.h"
#include "stations/RQChips.h"
#include "stations/RQGameViewChipsLayer.h"
#include "stations/RQGameViewDrinkLayer.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQSteak.h"
#include "tutorial/RQGameHelpView.h"

namespace {

using nlohmann::json;

json percentOrNull(const std::optional<float>& percent) { return percent ? json(*percent) : json(nullptr); }

json membersOf(const RQGameViewLayer::Snapshot& s) {
    json out;
    out["money"] = s.money;
    out["tableMoney"] = s.tableMoney;
    out["tableOrders"] = s.tableOrders;
    out["level"] = s.level;
    out["customerCount"] = s.customerCount;
    out["customerKind"] = s.customerKind;
    out["servingCustomerTag"] = s.servingCustomerTag;
    out["isGameOver"] = s.isGameOver;
    out["soldCount"] = s.soldCount;
    out["wastedCount"] = s.wastedCount;
    out["elapsedTime"] = s.elapsedTime;
    out["unservedCount"] = s.unservedCount;
    out["servedSinceLevelUp"] = s.servedSinceLevelUp;
    out["customerGone"] = s.customerGone;
    out["tableFree"] = s.tableFree;
    out["orderedDishes"] = s.orderedDishes;
    out["maxOrderedDishes"] = s.maxOrderedDishes;
    out["currentStation"] = s.currentStation;
    out["pressedItemTag"] = s.pressedItemTag;
    out["canBlinkLevelBadge"] = s.canBlinkLevelBadge;
    out["mode"] = s.mode;
    out["type"] = s.type;
    out["lives"] = s.lives;
    out["timerPercent"] = percentOrNull(s.timerPercent);
    out["shiftEarnings"] = s.shiftEarnings;
    out["dishTargets"] = s.dishTargets;
    return out;
}

json membersOf(const RQCustomer::Snapshot& s) {
    json out;
    out["kind"] = s.kind;
    out["tableTag"] = s.tableTag;
    out["order"] = s.order;
    out["orderCount"] = s.orderCount;
    out["foodCount"] = s.foodCount;
    out["maxFoodCount"] = s.maxFoodCount;
    out["waitedTime"] = s.waitedTime;
    out["patience"] = s.patience;
    out["frameIndex"] = s.frameIndex;
    out["currentFrame"] = s.currentFrame;
    out["lastFrameTime"] = s.lastFrameTime;
    out["isAngry"] = s.isAngry;
    out["isWrongFoodShown"] = s.isWrongFoodShown;
    out["isWaiting"] = s.isWaiting;
    return out;
}

json membersOf(const RQStationLayer::Snapshot& s) {
    json out;
    out["backTag"] = s.backTag;
    out["isRunInBackground"] = s.isRunInBackground;
    out["highLightType"] = s.highLightType;
    return out;
}

json membersOf(const RQGameViewHamburgLayer::Snapshot::Saucer& s) {
    json out;
    out["ContainerState"] = s.state;
    out["burger"] = s.burger;
    out["hotDog"] = s.hotDog;
    out["stackY"] = s.stackY;
    out["x"] = s.x;
    out["y"] = s.y;
    return out;
}

json membersOf(const RQGameViewHamburgLayer::Snapshot& s) {
    json out = membersOf(static_cast<const RQStationLayer::Snapshot&>(s));
    out["isActionDown"] = s.isActionDown;
    out["hamburgContainer"] = membersOf(s.hamburgContainer);
    out["hotDogContainer"] = membersOf(s.hotDogContainer);
    out["hasFirstSteak"] = s.hasFirstSteak;
    out["hasSecondSteak"] = s.hasSecondSteak;
    out["sausages"] = s.sausages;
    out["isSausageCooked"] = s.isSausageCooked;
    out["servingHamburgContainer"] = s.servingHamburgContainer;
    out["servingHotDogContainer"] = s.servingHotDogContainer;
    return out;
}

json membersOf(const RQGameViewChipsLayer::Snapshot& s) {
    json out = membersOf(static_cast<const RQStationLayer::Snapshot&>(s));
    out["offerHasDown"] = s.offerHasDown;
    out["isFirstPanBusy"] = s.isFirstPanBusy;
    out["isSecondPanBusy"] = s.isSecondPanBusy;
    out["isFirstBoxFull"] = s.isFirstBoxFull;
    out["isSecondBoxFull"] = s.isSecondBoxFull;
    out["chipsToFirstBox"] = s.chipsToFirstBox;
    out["chipsToSecondBox"] = s.chipsToSecondBox;
    out["firstChipsHasCooked"] = s.firstChipsHasCooked;
    out["secondChipsHasCooked"] = s.secondChipsHasCooked;
    out["firstSmokeActive"] = s.firstSmokeActive;
    out["secondSmokeActive"] = s.secondSmokeActive;
    return out;
}

json membersOf(const RQGameViewDrinkLayer::Snapshot& s) {
    json out = membersOf(static_cast<const RQStationLayer::Snapshot&>(s));
    out["hasJuiceCup"] = s.hasJuiceCup;
    out["hasSodaCup"] = s.hasSodaCup;
    out["hasCoffeeCup"] = s.hasCoffeeCup;
    out["hasCoffeeWithMilkCup"] = s.hasCoffeeWithMilkCup;
    out["isJuiceReady"] = s.isJuiceReady;
    out["isSodaReady"] = s.isSodaReady;
    out["isCoffeeReady"] = s.isCoffeeReady;
    out["isCoffeeWithMilkReady"] = s.isCoffeeWithMilkReady;
    out["juiceBar"] = percentOrNull(s.juiceBar);
    out["sodaBar"] = percentOrNull(s.sodaBar);
    out["coffeeBar"] = percentOrNull(s.coffeeBar);
    out["milkBar"] = percentOrNull(s.milkBar);
    return out;
}

json membersOf(const RQSteak::Snapshot& s) {
    json out;
    out["firstSideTime"] = s.firstSideTime;
    out["secondSideTime"] = s.secondSideTime;
    out["isSecondSide"] = s.isSecondSide;
    out["isTurnOverNow"] = s.isTurnOverNow;
    out["isActionDown"] = s.isActionDown;
    out["isRunInBackground"] = s.isRunInBackground;
    out["toastDegree"] = s.toastDegree;
    out["picture"] = s.picture;
    return out;
}

json membersOf(const RQChips::Snapshot& s) {
    json out;
    out["chipsHasCooked"] = s.chipsHasCooked;
    out["fryingEffectId"] = s.fryingEffectId;
    out["fryBar"] = percentOrNull(s.fryBar);
    return out;
}

json membersOf(const RQGameHelpView::Snapshot& s) {
    json out;
    out["steakCount"] = s.steakCount;
    out["burgerStackX"] = s.burgerStackX;
    out["burgerStackY"] = s.burgerStackY;
    out["burgerLayers"] = s.burgerLayers;
    out["hotDogItems"] = s.hotDogItems;
    out["demoSausages"] = s.demoSausages;
    out["orderOneIcons"] = s.orderOneIcons;
    out["orderTwoIcons"] = s.orderTwoIcons;
    out["orderOneCount"] = s.orderOneCount;
    out["orderOneItems"] = s.orderOneItems;
    out["formerViewTag"] = s.formerViewTag;
    out["step"] = s.step;
    return out;
}

json membersOf(const RQOpeningView::Snapshot& s) {
    json out;
    out["today"] = s.today;
    out["yesterday"] = s.yesterday;
    out["last7Days"] = s.last7Days;
    out["last30Days"] = s.last30Days;
    out["accumulatedCash"] = s.accumulatedCash;
    out["sheetShown"] = s.sheetShown;
    return out;
}

// A day of the chart as [year, month, day, money].
json dayOf(const Ledger::Day& d) { return json::array({d.date.year, d.date.month, d.date.day, d.money}); }

json membersOf(const RQLedgerChart::Snapshot& s) {
    json out;
    json days = json::array();
    for (const Ledger::Day& d : s.days) days.push_back(dayOf(d));
    out["days"] = std::move(days);
    out["total"] = s.total;
    out["bestDay"] = s.bestDay ? dayOf(*s.bestDay) : json();
    out["axisAmounts"] = s.axisAmounts;
    out["pressedTag"] = s.pressedTag;
    return out;
}

json membersOf(const RQGameOver::Snapshot& s) {
    json out;
    out["netEarning"] = s.netEarning;
    out["wasteAmount"] = s.wasteAmount;
    out["burgerRevenue"] = s.burgerRevenue;
    out["friesRevenue"] = s.friesRevenue;
    out["drinkRevenue"] = s.drinkRevenue;
    out["dessert1Revenue"] = s.dessertRevenue[0];
    out["dessert2Revenue"] = s.dessertRevenue[1];
    out["dessert3Revenue"] = s.dessertRevenue[2];
    out["hotDogRevenue"] = s.hotDogRevenue;
    return out;
}

json membersOf(const RQGameMenu::Snapshot& s) {
    json out;
    out["goToHelp"] = s.goToHelp;
    out["pressedTag"] = s.pressedTag;
    return out;
}

json membersOf(const RQRankView::Snapshot& s) {
    json out;
    out["rows"] = s.rows;
    return out;
}

// The node's snapshot written out, when it is one of these classes.
template <class Class, class... Others>
bool writeAs(const gv::Node& node, json& out) {
    if (const auto* object = dynamic_cast<const Class*>(&node)) {
        out = membersOf(object->snapshot());
        return true;
    }
    if constexpr (sizeof...(Others) > 0) return writeAs<Others...>(node, out);
    return false;
}

}  // namespace

nlohmann::json GameMembers::of(const gv::Node& node) {
    json out = json::object();
    if (!writeAs<RQGameViewLayer, RQCustomer, RQGameViewHamburgLayer, RQGameViewChipsLayer, RQGameViewDrinkLayer,
                 RQSteak, RQChips, RQGameHelpView, RQOpeningView, RQLedgerChart, RQGameOver, RQGameMenu, RQRankView>(
            node, out))
        node.dumpGame(out);
    return out;
}
