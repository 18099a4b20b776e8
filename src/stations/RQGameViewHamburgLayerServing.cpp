// The grill station's side of serving and of the rubbish can: the floor asks whether the
// selected dish is what a customer ordered, and has the station send it, bring it back or
// throw it away; thrown-away materials are charged to the counter one by one.
#include <algorithm>
#include <vector>

#include "gv/Engine.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQSteak.h"

namespace {

using H = RQGameViewHamburgLayer;

// Where a hint stands relative to the selected item, and how long it lasts: 3 s in full, then a 2
// s fade, so it is gone after 5 s.
constexpr gv::Vec2 kTooltipOffset{80, 80};
constexpr int kTooltipZ = 5;
constexpr float kTooltipShowSeconds = 3.0f;
constexpr float kTooltipFadeSeconds = 2.0f;
constexpr int kRawHint = 1;
constexpr int kBurntHint = 2;

// Waste index of a thrown-away material; -1 costs nothing (a burnt steak in a burger).
int burgerWasteIndex(int code) {
    // Both steaks that still have a value, raw and done, share index 4. A burnt one falls through
    // to default and is left out of the charge.
    switch (code) {
        case H::kBreadTop: return 0;
        case H::kCheese: return 1;
        case H::kLettuce: return 2;
        case H::kBreadBottom: return 3;
        case H::kRawSteak:
        case H::kDoneSteak: return 4;
        default: return -1;
    }
}

int hotDogWasteIndex(int code) {
    // Hot-dog materials continue the numbering at 5. Lettuce is 7 here but 2 in a burger, so the
    // list a code came from decides which of the two functions must translate it.
    switch (code) {
        case H::kHotDogBun: return 5;
        case H::kSausage: return 6;
        case H::kLettuce: return 7;
        case H::kTomato: return 8;
        case H::kSalad: return 9;
        default: return -1;
    }
}
constexpr int kGrillSteakWasteIndex = 4;

}  // namespace

// --- questions ------------------------------------------------------------------------------

RQGameViewHamburgLayer::Container* RQGameViewHamburgLayer::selectedDish(int state) {
    // While a dish is moving isActionDown is false, so the questions and the serving calls all see
    // no dish until the move's callback has run.
    if (!isActionDown) return nullptr;
    Container* k = container(highLightType);
    // A selection that is no saucer, or a saucer holding the other kind of dish, ends as nullptr
    // too.
    return k && k->state == state ? k : nullptr;
}

int RQGameViewHamburgLayer::needToOfferHamburg(int burgerNo) {
    const Container* k = selectedDish(kBurger);
    if (!k) return -1;
    // Every question about a stack with a raw or burnt steak tells the player why.
    for (int i = 0; i < k->burgerCount; ++i) {
        // The scan goes from the bottom up and stops at the first raw or burnt layer, so one
        // question shows at most one hint.
        if (k->burger[i] == kRawSteak) {
            showTooltip(kRawHint);
            break;
        }
        if (k->burger[i] == kBurntSteak) {
            showTooltip(kBurntHint);
            break;
        }
    }
    const std::vector<int> recipe = burgerRecipe(burgerNo);
    // Order counts for a burger. The sizes are compared first, which keeps std::equal within the
    // layers in use: a three-layer recipe against a four-layer stack is 0 even if the first three
    // agree.
    const bool same = static_cast<int>(recipe.size()) == k->burgerCount &&
                      std::equal(recipe.begin(), recipe.end(), k->burger);
    return same ? 1 : 0;
}

int RQGameViewHamburgLayer::needToOfferHotDog(int hotDogNo) {
    const Container* k = selectedDish(kHotDog);
    if (!k) return -1;
    const std::vector<int> recipe = hotDogRecipe(hotDogNo);
    // Equal counts plus every recipe item found means the same items in any order, provided the
    // recipe repeats none. For example, bun, sausage, tomato (17, 3, 18) matches a dish put
    // together as 17, 18, 3.
    if (static_cast<int>(recipe.size()) != k->hotDogCount) return 0;
    const int* end = k->hotDog + k->hotDogCount;
    for (int item : recipe)
        if (std::find(k->hotDog, end, item) == end) return 0;
    return 1;
}

void RQGameViewHamburgLayer::showTooltip(int type) {
    const char* picture = type == kRawHint ? "rare.png" : type == kBurntHint ? "overdonetishi.png" : nullptr;
    if (!picture) return;
    gv::Sprite* hint = gv::Sprite::create(picture);
    if (!hint) return;
    // Placed from the current selection, so the hint has to be shown before the focus is removed.
    hint->setPosition(getItemPosition(highLightType) + kTooltipOffset);
    addChild(hint, kTooltipZ);
    hint->runAction(gv::Sequence::create(
        gv::DelayTime::create(kTooltipShowSeconds), gv::FadeOut::create(kTooltipFadeSeconds),
        gv::CallFuncN::create([this](gv::Node* n) { tooltipRemoveFromParent(n); })));
}

// --- moving dishes --------------------------------------------------------------------------

gv::Node* RQGameViewHamburgLayer::movingNode(gv::Node* layer) {
    // A steak layer is moved through its portrait, and the steak node itself stays where it is.
    // Without a portrait the node is moved instead.
    if (auto* steak = dynamic_cast<RQSteak*>(layer))
        if (steak->getPortrait()) return steak->getPortrait();
    return layer;
}

// With an empty list nothing runs and `done` is never called. Callers therefore check for sprites
// before they set isActionDown to false, because it is `done` that sets it back.
void RQGameViewHamburgLayer::sendDish(const gv::RefVector<gv::Node>& nodes, gv::Vec2 offset,
                                      std::function<void()> done) {
    // All layers start together and take the same time, so they arrive together; the
    // callback hangs on the bottom one, the last to start.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        gv::FiniteTimeAction* move = gv::MoveBy::create(kServeSeconds, offset);
        if (i == 0) move = gv::Sequence::create(move, gv::CallFunc::create(done));
        movingNode(nodes.at(i))->runAction(move);
    }
}

void RQGameViewHamburgLayer::sendDishAndBack(const gv::RefVector<gv::Node>& nodes, gv::Vec2 offset) {
    for (std::size_t i = nodes.size(); i-- > 0;) {
        gv::Node* node = movingNode(nodes.at(i));
        // The way back is a MoveTo to the position read now, before anything moves, so each layer
        // ends exactly where it started, after 0.5 s out and 0.5 s back.
        std::vector<gv::FiniteTimeAction*> steps{gv::MoveBy::create(kServeSeconds, offset),
                                                 gv::MoveTo::create(kServeSeconds, node->getPosition())};
        if (i == 0) steps.push_back(gv::CallFunc::create([this] { onActionDown(); }));
        node->runAction(gv::Sequence::create(steps));
    }
}

void RQGameViewHamburgLayer::hamburgGoToCustomer(gv::Vec2 point) {
    Container* k = selectedDish(kBurger);
    if (!k || k->burgerSprites.empty()) return;
    isActionDown = false;
    // Remembered because the callback runs half a second later, when the focus is already gone and
    // the selection can no longer tell which saucer was served.
    servingHamburgContainer = highLightType;
    // The offset is measured from the saucer, not from each layer, so the stack keeps its shape:
    // with the saucer at (100, 100) and the point at (300, 200), a layer at y 110 lands at y 210.
    // It must be worked out before removeFocus.
    sendDish(k->burgerSprites, point - itemPositions[highLightType], [this] { hamburgGoToCustomerHasDown(); });
    removeFocus();
}

void RQGameViewHamburgLayer::hotDogGoToCustomer(gv::Vec2 point) {
    Container* k = selectedDish(kHotDog);
    if (!k || k->hotDogSprites.empty()) return;
    isActionDown = false;
    servingHotDogContainer = highLightType;
    sendDish(k->hotDogSprites, point - itemPositions[highLightType], [this] { hotDogGoToCustomerHasDown(); });
    removeFocus();
}

void RQGameViewHamburgLayer::hamburgGoToCustomerHasDown() {
    isActionDown = true;
    // The saucer is emptied before dishHasDown is told, so whatever that call sets off finds it
    // free and the station accepting actions again.
    if (Container* k = container(servingHamburgContainer)) clearBurger(*k);
    dishHasDown(DishFamily::kBurger);
}

void RQGameViewHamburgLayer::hotDogGoToCustomerHasDown() {
    isActionDown = true;
    if (Container* k = container(servingHotDogContainer)) clearHotDog(*k);
    dishHasDown(DishFamily::kHotDog);
}

void RQGameViewHamburgLayer::hamburgGoToCustomerAndBack(gv::Vec2 point) {
    playEffect("foodBack.mp3");
    // The dish stays on its saucer with its layers and state; it can be served again.
    if (Container* k = selectedDish(kBurger); k && !k->burgerSprites.empty()) {
        isActionDown = false;
        sendDishAndBack(k->burgerSprites, point - itemPositions[highLightType]);
    }
    // The sound and the loss of focus happen even when no burger was there to send.
    removeFocus();
}

void RQGameViewHamburgLayer::hotDogGoToCustomerAndBack(gv::Vec2 point) {
    playEffect("foodBack.mp3");
    if (Container* k = selectedDish(kHotDog); k && !k->hotDogSprites.empty()) {
        isActionDown = false;
        sendDishAndBack(k->hotDogSprites, point - itemPositions[highLightType]);
    }
    removeFocus();
}

// --- the rubbish can ----------------------------------------------------------------------------

void RQGameViewHamburgLayer::collectBadMaterial() {
    // Copied because removeFocus runs before the callbacks that still need to know which place or
    // saucer was meant.
    const int selected = highLightType;
    if (selected == kUpperSteak || selected == kLowerSteak) {
        RQSteak* steak = (selected == kUpperSteak ? firstSteak : secondSteak).get();
        // A steak in the middle of being turned is not thrown away; the call returns with the
        // selection untouched.
        if (!steak || steak->getIsTurnOverNow()) return;
        removeFocus();
        steak->stopToast();
        isActionDown = false;
        gv::FiniteTimeAction* move = gv::MoveTo::create(kServeSeconds, getRubbishCanPosition());
        auto done = [this, selected] { steakGoToRubbishCan(selected); };
        // The grill place keeps its reference during the move, so it becomes free only when
        // steakGoToRubbishCan runs at the end.
        movingNode(steak)->runAction(gv::Sequence::create(move, gv::CallFunc::create(done)));
        return;
    }
    Container* k = container(selected);
    if (!k || !isActionDown) return;
    // One shift for the whole dish: from a saucer at (200, 100) to the can at (42.5, 42.5) it is
    // (-157.5, -57.5).
    const gv::Vec2 offset = getRubbishCanPosition() - itemPositions[selected];
    if (k->state == kBurger && !k->burgerSprites.empty()) {
        isActionDown = false;
        removeFocus();
        sendDish(k->burgerSprites, offset, [this, selected] {
            if (selected == kHamburgContainer) removeHamburgFromHamburgContainer();
            else removeHamburgFromHotDogContainer();
        });
    } else if (k->state == kHotDog && !k->hotDogSprites.empty()) {
        isActionDown = false;
        removeFocus();
        sendDish(k->hotDogSprites, offset, [this, selected] {
            if (selected == kHamburgContainer) removeHotDogFromHamburgContainer();
            else removeHotDogFromHotDogContainer();
        });
    }
}

void RQGameViewHamburgLayer::firstSteakGoToRubbishCan() { steakGoToRubbishCan(kUpperSteak); }
void RQGameViewHamburgLayer::secondSteakGoToRubbishCan() { steakGoToRubbishCan(kLowerSteak); }

void RQGameViewHamburgLayer::steakGoToRubbishCan(int place) {
    isActionDown = true;
    gv::RefPtr<RQSteak> steak;
    // The swap frees the grill place at once, while the local reference keeps the steak alive
    // until the function ends, beyond its removal from the station.
    steak.swap(place == kUpperSteak ? firstSteak : secondSteak);
    if (steak) steak->removeFromParent();
    removeFocus();
    // Whatever its doneness, a steak from the grill is charged as a steak.
    chargeWaste({kGrillSteakWasteIndex});
}

void RQGameViewHamburgLayer::removeHamburgFromHamburgContainer() { emptyBurgerIntoCan(kHamburgContainer); }
void RQGameViewHamburgLayer::removeHamburgFromHotDogContainer() { emptyBurgerIntoCan(kHotDogContainer); }
void RQGameViewHamburgLayer::removeHotDogFromHamburgContainer() { emptyHotDogIntoCan(kHamburgContainer); }
void RQGameViewHamburgLayer::removeHotDogFromHotDogContainer() { emptyHotDogIntoCan(kHotDogContainer); }

void RQGameViewHamburgLayer::emptyBurgerIntoCan(int c) {
    // Set before the saucer is looked up, so the station takes actions again even if the lookup
    // fails.
    isActionDown = true;
    Container* k = container(c);
    if (!k) return;
    std::vector<int> charges;
    // The charges are gathered before clearBurger wipes the list, from the top layer down. Bread
    // bottom, done steak, cheese, bread top (16, 10, 15, 13) gives 0, 1, 4, 3; with a burnt steak
    // instead it gives 0, 1, 3.
    for (int i = k->burgerCount; i-- > 0;)
        if (const int index = burgerWasteIndex(k->burger[i]); index >= 0) charges.push_back(index);
    clearBurger(*k);
    chargeWaste(charges);
}

void RQGameViewHamburgLayer::emptyHotDogIntoCan(int c) {
    isActionDown = true;
    Container* k = container(c);
    if (!k) return;
    std::vector<int> charges;
    // Last item first, as with a burger: bun, sausage, tomato (17, 3, 18) gives 8, 6, 5.
    for (int i = k->hotDogCount; i-- > 0;)
        if (const int index = hotDogWasteIndex(k->hotDog[i]); index >= 0) charges.push_back(index);
    clearHotDog(*k);
    chargeWaste(charges);
}

void RQGameViewHamburgLayer::clearBurger(Container& k) {
    while (!k.burgerSprites.empty()) {  // from the top down
        gv::Node* layer = k.burgerSprites.back();
        // Detached while the vector still holds its reference; popping first could destroy the
        // node before this call.
        layer->removeFromParent();
        k.burgerSprites.popBack();
    }
    k.burgerCount = 0;
    std::fill(std::begin(k.burger), std::end(k.burger), 0);
    // The next burger starts again at the saucer's own height. The address comparison tells which
    // saucer this is, so k must be an element of containers; a copy would be taken for the second
    // one.
    k.stackY = itemPositions[&k == &containers[0] ? kHamburgContainer : kHotDogContainer].y;
    k.state = kEmpty;
}

void RQGameViewHamburgLayer::clearHotDog(Container& k) {
    while (!k.hotDogSprites.empty()) {
        gv::Node* item = k.hotDogSprites.back();
        item->removeFromParent();
        k.hotDogSprites.popBack();
    }
    // The salad's one update may still be due; it must not reach the removed bar.
    unschedule(&k == &containers[0] ? "saladUpdate1" : "saladUpdate2");
    // This is a plain pointer that keeps nothing alive, so it must not outlast the items removed
    // above.
    k.saladBar = nullptr;
    k.hotDogCount = 0;
    std::fill(std::begin(k.hotDog), std::end(k.hotDog), 0);
    k.state = kEmpty;
}
