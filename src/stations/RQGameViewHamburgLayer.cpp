// The grill station: its layout, selection, touch handling, burger assembly, the sausage grill
// and hot-dog assembly. Serving and throwing away are in RQGameViewHamburgLayerServing.cpp.
#include "stations/RQGameViewHamburgLayer.h"

#include <algorithm>
#include <cstdio>

#include "gv/Engine.h"
#include "stations/ClearCues.h"
#include "gv/TapTargets.h"
#include "stations/RQSteak.h"
#include "stations/StationKit.h"

namespace {

using namespace StationKit;

// The run's stations in the order they were initialised; a destroyed station leaves the list,
// so shared access never hands out a dead one and falls back to the one before it. The one
// shared access had to make itself is kept until the run ends.
struct GrillRun : gv::EngineContext::RunState {
    // Raw pointers that own nothing: init adds a station and the destructor takes it out again, so
    // an entry is valid for as long as it is listed.
    std::vector<RQGameViewHamburgLayer*> stations;
    // Holds the one counted reference to a station made by shared access. It is declared after the
    // list because members are destroyed in reverse order, and releasing the station runs a
    // destructor that edits that list.
    gv::RefPtr<RQGameViewHamburgLayer> unowned;
};

// The state belongs to the current engine context rather than to a global, so a new run starts
// with an empty list.
GrillRun& grillRun() { return gv::EngineContext::current().runState<GrillRun>(); }
std::vector<RQGameViewHamburgLayer*>& registry() { return grillRun().stations; }

using H = RQGameViewHamburgLayer;

// Layout, design points.
constexpr float kHamburgContainerX = 530;
constexpr float kHotDogContainerX = 520;
constexpr float kSteakGrillX = 265;
constexpr float kUpperPlaceY = 152;
constexpr float kLowerPlaceY = 68;
constexpr float kContainerColumnX = 143;  // steak and sausage containers
constexpr gv::Vec2 kSaladContainerPosition{112, 270};
// Together with the saucer's own width this gives the column pitch: an 80 wide saucer puts column
// 1 90 points left of column 0.
constexpr float kShelfGap = 10;       // between the two saucers of a row
constexpr float kShelfRowShift = 10;  // each row sits this much further left
constexpr float kShelfRowGap = 4;

constexpr const char* kShelfSaucerPicture = "RQHamburgLayerSaucer.png";
constexpr const char* kAssemblySaucerPicture = "RQHamburgSaucer.png";

// One shelf saucer and what lies on it. Row 0 is the bottom row and column 0 the rightmost,
// because the layout counts up from the lower edge and left from the right edge of the window.
struct ShelfPlace {
    int row, column, code;
    const char* picture;
    float lift;  // the ingredient's height above its saucer's centre
};
// The codes index itemPositions and itemNodes, so a code listed twice here would overwrite its
// first place. The size must match the rows and columns that getShelfSaucerPosition accepts, three
// by two.
constexpr ShelfPlace kShelf[6] = {
    {0, 0, H::kTomato, "RQTomato.png", 4},
    {0, 1, H::kHotDogBun, "RQHotDogBread.png", 4},
    {1, 0, H::kBreadBottom, "RQHamburgLayerBreadBelow.png", 4},
    {1, 1, H::kLettuce, "RQHamburgLayerLettuce.png", 4},
    {2, 0, H::kCheese, "RQHamburgLayerCheese.png", 0},
    {2, 1, H::kBreadTop, "RQHamburgLayerBreadUpside.png", 0},
};

// Gives nullptr for a code without a marker, which showHighLight takes as "leave the present
// marker alone". Both grill places share one picture, as do both assembly saucers; only the
// position tells them apart.
const char* markerPicture(int type) {
    switch (type) {
        case H::kSteakContainer: return "RQHamburgLayerSelectedSteakContainer.png";
        case H::kSausage: return "RQHotStoveSelected.png";
        case H::kUpperSteak:
        case H::kLowerSteak: return "RQSteakSelected.png";
        case H::kHamburgContainer:
        case H::kHotDogContainer: return "RQHamburgSaucerSelected.png";
        case H::kBreadTop: return "RQHamburgLayerBreadUpsideSelected.png";
        case H::kLettuce: return "RQHamburgLayerLettuceSelected.png";
        case H::kCheese: return "RQHamburgLayerCheeseSelected.png";
        case H::kBreadBottom: return "RQHamburgLayerBreadBelowSelected.png";
        case H::kHotDogBun: return "RQHotDogBreadSelected.png";
        case H::kTomato: return "RQHotDogTomatoSelected.png";
        case H::kSalad: return "RQSaladContainerSelected.png";
        default: return nullptr;
    }
}

// Covers just the layers drawn as a plain picture. Steaks are missing here because makeHamburg
// adds them as RQSteak nodes, which carry their own portrait.
const char* burgerLayerPicture(int code) {
    switch (code) {
        case H::kBreadTop: return "RQHamburgLayerBreadUpside.png";
        case H::kLettuce: return "RQHamburgLayerLettuce.png";
        case H::kCheese: return "RQHamburgLayerCheese.png";
        case H::kBreadBottom: return "RQHamburgLayerBreadBelow.png";
        default: return nullptr;
    }
}

// --- sausages and hot dogs --------------------------------------------------------------------
constexpr const char* kSausageUpdate = "sausageUpdate";
// The timer starts at 1 percent and gains 1 per step, so it needs 99 steps, about 9.9 seconds, to
// reach 100.
constexpr float kSausageTimerStep = 0.1f;  // seconds per percent of the radial timer
constexpr gv::Vec2 kSausageTimerPosition{447, 195};
constexpr gv::Color3B kCookedSausageTint{200, 255, 255};
constexpr int kSausageFrames = 8;
constexpr float kSausageFrameSeconds = 0.1f;
constexpr float kSaladPourSeconds = 1.0f;
constexpr float kSaladPourLift = 20;
constexpr float kSaladStep = 1.0f;
constexpr gv::Vec2 kSausageCueOffset{2, 0};  // from the right end of the batch's top sausage
// Above the items of a hot dog, whose z is their index: the longest recipe has four items, at z 0
// to 3.
constexpr int kPourerZ = 4;

constexpr const char* kRefusedSound = "foodBack.mp3";

// Tomato and lettuce have other pictures here than on the shelf, so an item changes its look the
// moment it leaves for the saucer.
const char* hotDogItemPicture(int code) {
    switch (code) {
        case H::kHotDogBun: return "RQHotDogBread.png";
        case H::kTomato: return "RQHotDogTomato.png";
        case H::kLettuce: return "RQHotDogLettuce.png";
        case H::kSausage: return "RQHotDogSausage.png";
        case H::kSalad: return "RQHotDogSalad.png";
        default: return nullptr;
    }
}

// A picture, or an empty node standing in for a missing one so the item lists stay in step.
gv::Node* pictureOrStandIn(const char* file) {
    if (gv::Node* sprite = gv::Sprite::create(file)) return sprite;
    return gv::Node::create();
}

}  // namespace

// --- creation ----------------------------------------------------------------------------------

RQGameViewHamburgLayer* RQGameViewHamburgLayer::create() { return gv::makeAuto<RQGameViewHamburgLayer>(); }

// Picks the newest station that carries the live tag, then the newest of any tag, and makes one
// only when none is registered. Returns nullptr only if that new station cannot be initialised.
RQGameViewHamburgLayer* RQGameViewHamburgLayer::sharedHamburgLayer() {
    auto& stations = registry();
    // Walks from the back, since init appends: with two live stations the one initialised last
    // wins, and once it is destroyed the earlier one is found again.
    for (auto it = stations.rbegin(); it != stations.rend(); ++it)
        if ((*it)->getBackTag() == kLiveBackTag) return *it;
    if (!stations.empty()) return stations.back();
    // Nobody owns this one: it stays for the rest of the run, as shared access promises.
    auto* station = new RQGameViewHamburgLayer();
    // init fails only before it registers the station, so deleting it here leaves no entry behind.
    if (!station->init()) {
        delete station;
        return nullptr;
    }
    // The run must take its reference before the creator's one is released below; the other way
    // round the count would reach zero and destroy the station being returned.
    grillRun().unowned = station;
    station->release();  // the run's reference is the only one
    return station;
}

// Lists the layers from the bottom up, in the order makeHamburg records them and getBurgerList
// returns them. Only kDoneSteak appears, never the raw or burnt code. An unknown number gives an
// empty list.
std::vector<int> RQGameViewHamburgLayer::burgerRecipe(int burgerNo) {
    switch (burgerNo) {
        case 1: return {kBreadBottom, kDoneSteak, kBreadTop};
        case 2: return {kBreadBottom, kDoneSteak, kLettuce, kBreadTop};
        case 3: return {kBreadBottom, kDoneSteak, kCheese, kBreadTop};
        case 4: return {kBreadBottom, kDoneSteak, kLettuce, kDoneSteak, kBreadTop};
        default: return {};
    }
}

// Items in the order they are laid on the saucer, with the salad last in each recipe. No item
// appears twice, which agrees with makeHotDog refusing a second one of the same kind.
std::vector<int> RQGameViewHamburgLayer::hotDogRecipe(int hotDogNo) {
    switch (hotDogNo) {
        case 1: return {kHotDogBun, kSausage, kSalad};
        case 2: return {kHotDogBun, kSausage, kLettuce, kSalad};
        case 3: return {kHotDogBun, kSausage, kTomato, kSalad};
        default: return {};
    }
}

RQGameViewHamburgLayer::RQGameViewHamburgLayer() : RQStationLayer(kSteakContainer) {}

RQGameViewHamburgLayer::~RQGameViewHamburgLayer() {
    auto& stations = registry();
    // Erase and remove together also cope with a station that was never registered, such as one
    // whose init failed: nothing matches and the list stays as it is.
    stations.erase(std::remove(stations.begin(), stations.end(), this), stations.end());
    // The salad callbacks capture this station, so both keys are dropped before it goes. They must
    // be spelled exactly as in makeHotDog and saladUpdate.
    unschedule("saladUpdate1");
    unschedule("saladUpdate2");
}

// Registers the station as soon as the base layer is ready, then builds the layout and only after
// that shows the first marker, which needs the positions the layout fills in.
bool RQGameViewHamburgLayer::init() {
    if (!gv::Layer::init()) return false;
    registry().push_back(this);
    isSausageCooked = false;
    backTag = kLiveBackTag;
    isRunInBackground = false;
    // True means no ingredient is sliding, so taps are accepted; moveToPosition clears it for the
    // length of a slide.
    isActionDown = true;
    initHamburgMaterial();
    highLightType = kSteakContainer;
    // The type is set directly and the marker drawn by hand, so the station opens with the steak
    // container selected and the first tap on a free grill place puts a steak there.
    showHighLight(kSteakContainer);
    return true;
}

// Computes each position from picture sizes and stores it whether or not the picture loaded,
// because markers, slides and the position getters read the stored values and not the nodes.
// Backgrounds are added before the things that lie on them, so they are drawn underneath.
void RQGameViewHamburgLayer::initHamburgMaterial() {
    const float W = gv::Director::instance().getWinSize().width;

    for (const ShelfPlace& place : kShelf) {
        const float r = static_cast<float>(place.row);
        const float k = static_cast<float>(place.column);
        gv::Sprite* saucer = gv::Sprite::create(kShelfSaucerPicture);
        const gv::Size s = sizeOf(saucer);
        // In a window 800 wide with saucers 80 wide, row 1, column 1 is centred at 800 - 40 - 10 -
        // 90 = 660.
        const gv::Vec2 at{W - s.width / 2 - kShelfRowShift * r - k * (s.width + kShelfGap),
                          s.height / 2 + r * (s.height + kShelfRowGap)};
        shelfPositions[place.row][place.column] = at;
        if (saucer) {
            saucer->setPosition(at);
            addChild(saucer);
            shelfSaucers.pushBack(saucer);
        }
        // This resting place is also where the item's marker is drawn and where a picture taken
        // from the shelf starts its slide.
        itemPositions[place.code] = at + gv::Vec2(0, place.lift);
        itemNodes[place.code] = addSprite(this, place.picture, itemPositions[place.code]);
    }

    gv::Sprite* first = gv::Sprite::create(kAssemblySaucerPicture);
    const float hA = sizeOf(first).height;
    itemPositions[kHamburgContainer] = {kHamburgContainerX, hA / 2};
    // One and a half saucer heights puts this saucer directly on top of the burger one: with a
    // height of 60 their centres are at 30 and 90.
    itemPositions[kHotDogContainer] = {kHotDogContainerX, 3 * hA / 2};
    if (first) {
        first->setPosition(itemPositions[kHamburgContainer]);
        addChild(first);
    }
    itemNodes[kHamburgContainer] = first;
    itemNodes[kHotDogContainer] = addSprite(this, kAssemblySaucerPicture, itemPositions[kHotDogContainer]);
    // stackY is the height at which the next burger layer lands. It starts at the saucer's centre
    // and goes up by kLayerStep with each layer. Hot-dog items do not use it.
    for (int c : {kHamburgContainer, kHotDogContainer}) container(c)->stackY = itemPositions[c].y;

    steakGrill = gv::Sprite::create("RQHamburgLayerStove.png");
    const gv::Size grill = sizeOf(steakGrill);
    steakGrillPosition = {kSteakGrillX, grill.height / 2};
    if (steakGrill) {
        steakGrill->setPosition(steakGrillPosition);
        addChild(steakGrill);
    }

    gv::Sprite* sausageGrill = gv::Sprite::create("RQHamburgLayerStove 2.png");
    // One full steak grill width to the right of the steak grill's centre, so two grills of equal
    // width stand edge to edge.
    itemPositions[kSausage] = {steakGrillPosition.x + grill.width, sizeOf(sausageGrill).height / 2};
    if (sausageGrill) {
        sausageGrill->setPosition(itemPositions[kSausage]);
        addChild(sausageGrill);
    }
    itemNodes[kSausage] = sausageGrill;

    gv::Sprite* steakBk = gv::Sprite::create("RQHamburgLayerSteakContainerBk.png");
    // Kept because the sausage container stands on top of this one: with backgrounds 100 and 80
    // high its centre is at 100 + 40 = 140.
    const float hB = sizeOf(steakBk).height;
    itemPositions[kSteakContainer] = {kContainerColumnX, hB / 2};
    if (steakBk) {
        steakBk->setPosition(itemPositions[kSteakContainer]);
        addChild(steakBk);
    }
    // The front picture is the one registered for touches and not the background, so its bounding
    // box decides what counts as a tap on the container.
    itemNodes[kSteakContainer] =
        addSprite(this, "RQHamburgLayerSteakContainer.png", itemPositions[kSteakContainer]);

    gv::Sprite* sausageBk = gv::Sprite::create("RQHamburgLayerSausageContainerBk.png");
    sausageContainerPosition = {kContainerColumnX, hB + sizeOf(sausageBk).height / 2};
    if (sausageBk) {
        sausageBk->setPosition(sausageContainerPosition);
        addChild(sausageBk);
    }
    sausageContainer = addSprite(this, "RQHamburgLayerSausageContainer.png", sausageContainerPosition);

    itemPositions[kSalad] = kSaladContainerPosition;
    itemNodes[kSalad] = addSprite(this, "RQSaladContainer.png", kSaladContainerPosition);

    // The grill places get positions but no entry in itemNodes. Touches reach them through the
    // steak grill's picture, whose halves tapSteakGrill tells apart.
    itemPositions[kUpperSteak] = {steakGrillPosition.x, kUpperPlaceY};
    itemPositions[kLowerSteak] = {steakGrillPosition.x, kLowerPlaceY};
}

// --- station conventions -------------------------------------------------------------------------

void RQGameViewHamburgLayer::setIsRunInBackground(bool b) {
    isRunInBackground = b;
    // Passed on to the steaks on the grill only. A steak taken from there to a saucer has had its
    // toasting stopped and has left these slots.
    if (firstSteak) firstSteak->setIsRunInBackground(b);
    if (secondSteak) secondSteak->setIsRunInBackground(b);
}

void RQGameViewHamburgLayer::showHighLight(int type) {
    const char* picture = markerPicture(type);
    // A code without a marker picture returns before the old marker is removed, so the screen
    // keeps showing the previous one.
    if (!picture) return;
    removeHighLight();
    highLightSprite = addSprite(this, picture, itemPositions[type]);
    ClearCues::outline(highLightSprite);
}

// --- touch ------------------------------------------------------------------------------------

// What onTouchBegan below answers to: the steak container first, the saucers, the sausage
// container while it has no batch out (the batch on the grill while it has), the two grill
// places (a place's steak, swiped while it can be turned over) and the shelf's things.
void RQGameViewHamburgLayer::declareItems(gv::TapTargets& targets) {
    auto add = [&](gv::Sprite* node) {
        if (node) targets.add(node, node->boundingBox());
    };
    add(itemNodes[kSteakContainer]);
    add(itemNodes[kHamburgContainer]);
    add(itemNodes[kHotDogContainer]);
    // Either the container or the batch is offered, never both, matching onTouchBegan: the
    // container reacts while no sausage is out, the grill while at least one is.
    add(sausages.empty() ? sausageContainer : itemNodes[kSausage]);
    if (steakGrill) {
        const gv::Rect grill = steakGrill->boundingBox();
        const float half = grill.size.height / 2;
        for (int place : {kUpperSteak, kLowerSteak}) {
            // A place is told by which half of the grill the touch lands on.
            const RQSteak* steak = (place == kUpperSteak ? firstSteak : secondSteak).get();
            // A steak with a portrait is offered at the portrait's place on screen, an empty place
            // as its half of the grill. For a grill from y 0 to 200 the lower half is 0 to 100 and
            // the upper 100 to 200.
            gv::TapTarget& target =
                steak && steak->getPortrait()
                    ? targets.addOnScreen(steakGrill, gv::TapTargets::onScreen(*steak->getPortrait()))
                    : targets.add(steakGrill, {grill.minX(), place == kUpperSteak ? grill.midY() : grill.minY(),
                                               grill.size.width, half});
            // Both places hang on the same grill node, so the part is what tells their two targets
            // apart.
            target.part = place;
            if (steak && steak->canTurnOver()) target.swipe = kTurnSwipe;
        }
    }
    for (int code : {kBreadTop, kCheese, kLettuce, kBreadBottom, kHotDogBun, kTomato, kSalad}) add(itemNodes[code]);
}

bool RQGameViewHamburgLayer::onTouchBegan(gv::Touch* touch) {
    // Every path returns true, so a touch is claimed even when it is ignored, here because the
    // station takes no taps or an ingredient is still sliding.
    if (!takesTaps() || !isActionDown) return true;
    const gv::Vec2 p = convertToNodeSpace(touch->getLocation());
    // Accepts a null node as not hit, since itemNodes may hold nullptr for a picture that did not
    // load.
    const auto hit = [&p](const gv::Node* node) { return node && node->boundingBox().containsPoint(p); };

    for (int c : {kHamburgContainer, kHotDogContainer}) {
        if (!hit(itemNodes[c])) continue;
        Container& k = *container(c);
        if (k.state == kEmpty) {
            // The first layer decides the dish: what makes no burger layer may start a hot dog.
            makeHamburg(c);
            // makeHamburg leaves the count at 0 for things that are no burger layer. With tomato
            // selected it does nothing, makeHotDog then adds the tomato and the saucer becomes a
            // hot dog. Lettuce belongs to both dishes but is taken by the burger first, so it
            // starts a burger on an empty saucer.
            if (k.burgerCount > 0) {
                k.state = kBurger;
            } else {
                makeHotDog(c);
                if (k.hotDogCount > 0) k.state = kHotDog;
            }
        } else if (k.state == kBurger) {
            makeHamburg(c);
        } else {
            makeHotDog(c);
        }
        return true;
    }
    if (hit(itemNodes[kSteakContainer])) {
        toggle(kSteakContainer);
    } else if (hit(sausageContainer)) {
        // With sausages still out the tap does nothing, but it is used up here and does not fall
        // through to whatever lies behind the container.
        if (sausages.empty()) {
            select(kSausage);
            startSausageBatch();
        }
    } else if (hit(itemNodes[kSausage])) {
        if (!sausages.empty()) toggle(kSausage);
    } else if (hit(steakGrill)) {
        tapSteakGrill(p);
    } else {
        for (int code : {kBreadTop, kCheese, kLettuce, kBreadBottom, kHotDogBun, kTomato, kSalad}) {
            if (hit(itemNodes[code])) {
                toggle(code);
                // One tap toggles one item: where pictures overlap, the first in this order wins.
                break;
            }
        }
    }
    return true;
}

void RQGameViewHamburgLayer::tapSteakGrill(gv::Vec2 point) {
    // The grill's position is its centre, so this splits it into halves; a touch exactly on the
    // middle line counts as the upper place.
    const bool lower = point.y < steakGrill->getPositionY();
    const int place = lower ? kLowerSteak : kUpperSteak;
    const bool taken = isGrillPlaceTaken(place);
    if (highLightType == kSteakContainer) {
        if (!taken) putSteakOnGrill(place);
        select(place);  // a taken place: its steak is selected instead
    } else if (taken) {
        toggle(place);
    }
    // A free place with anything else selected has nothing to do: the tap is ignored and
    // the selection keeps its marker.
}

// The place must be free, which tapSteakGrill checks, because the slot is overwritten without
// looking. The steak appears at the container and slides to the grill, and the slot keeps a
// counted reference to it besides the parent's.
void RQGameViewHamburgLayer::putSteakOnGrill(int place) {
    RQSteak* steak = RQSteak::create();
    if (!steak) return;
    steak->initPortrait(itemPositions[kSteakContainer]);
    addChild(steak, 0, kSteakTag);
    steak->goToStove(itemPositions[place]);
    (place == kUpperSteak ? firstSteak : secondSteak) = steak;
}

// --- burger assembly --------------------------------------------------------------------------

void RQGameViewHamburgLayer::makeHamburg(int c) {
    Container* k = container(c);
    if (!k) return;
    // The count is also the index the next layer is written to, so this check keeps addBurgerLayer
    // within the array. A tap on a full burger can then only select the saucer or clear the
    // selection.
    if (k->burgerCount >= kMaxBurgerLayers) {
        toggle(c);
        return;
    }
    const gv::Vec2 P = itemPositions[c];
    // Copied first because select(c) replaces highLightType with the saucer, after which the thing
    // to be placed could no longer be read from it.
    const int selected = highLightType;
    switch (selected) {
        case kBreadTop:
        case kLettuce:
        case kCheese:
        case kBreadBottom: {
            select(c);
            gv::Node* layer = gv::Sprite::create(burgerLayerPicture(selected));
            if (!layer) layer = gv::Node::create();  // keeps the list in step with the codes
            layer->setPosition(itemPositions[selected]);
            addBurgerLayer(c, layer, selected);
            // Aims at the present stack height and raises it at once, without waiting for the
            // slide to end, so the next layer is already aimed one kLayerStep higher.
            moveToPosition(layer, {P.x, k->stackY});
            k->stackY += kLayerStep;
            break;
        }
        // Each tap makes a new steak, so the container never runs out. No grill slot is involved,
        // and the steak uses its own movement instead of moveToPosition, which leaves isActionDown
        // untouched.
        case kSteakContainer: {
            select(c);
            RQSteak* steak = RQSteak::create();
            if (!steak) return;
            steak->initPortrait(itemPositions[kSteakContainer]);
            addBurgerLayer(c, steak, kRawSteak);  // straight from the container: raw
            steak->goToHamburgContainer({P.x, k->stackY});
            k->stackY += kLayerStep;
            break;
        }
        case kUpperSteak:
        case kLowerSteak:
            takeGrillSteakToSaucer(c, selected);
            break;
        case kHamburgContainer:
        // Tapping the selected saucer clears the selection; with the other saucer selected, the
        // selection moves here and no food is carried over.
        case kHotDogContainer:
            if (selected == c) removeFocus();
            else select(c);
            break;
        case kNothing:
            select(c);
            break;
        default:
            break;  // hot-dog things do nothing for a burger
    }
}

// Moves the steak node itself from its grill slot into the burger, recorded by how well done it is
// at that moment. A steak that is being turned over stays put and the selection does not change.
void RQGameViewHamburgLayer::takeGrillSteakToSaucer(int c, int place) {
    gv::RefPtr<RQSteak>& slot = place == kUpperSteak ? firstSteak : secondSteak;
    RQSteak* steak = slot.get();
    Container* k = container(c);
    if (!steak || !k || steak->getIsTurnOverNow()) return;
    select(c);
    if (!steak->getIsActionDown()) return;  // still sliding onto the grill
    // Toasting stops before the degree is read, so the recorded code stays true to the steak on
    // the saucer.
    steak->stopToast();
    static constexpr int kByDoneness[3] = {kRawSteak, kDoneSteak, kBurntSteak};
    // toastDegree is used directly as the index and must be 0, 1 or 2, in the order raw, done,
    // burnt.
    const int material = kByDoneness[steak->toastDegree()];
    steak->goToHamburgContainer({itemPositions[c].x, k->stackY});
    addBurgerLayer(c, steak, material);
    k->stackY += kLayerStep;
    // Freed last, once burgerSprites holds the steak. From here on isGrillPlaceTaken reports the
    // place as free and a new steak can be put there.
    slot.reset();
}

// Needs a valid saucer code and a burger below kMaxBurgerLayers, as neither is checked here. Codes
// and nodes are appended together, so index i means the same layer in burger and burgerSprites.
void RQGameViewHamburgLayer::addBurgerLayer(int c, gv::Node* node, int material) {
    // A steak from the grill is already a child of this layer and may not be added twice, so only
    // its z changes. The z is the layer's index, which draws each layer over the ones below it.
    Container& k = *container(c);
    if (node->getParent() == this) reorderChild(node, k.burgerCount);
    else addChild(node, k.burgerCount);
    k.burger[k.burgerCount++] = material;
    k.burgerSprites.pushBack(node);
}

void RQGameViewHamburgLayer::moveToPosition(gv::Node* node, gv::Vec2 point) {
    // Taps are ignored until the last step of this sequence calls onActionDown, so two pictures
    // are never sent off by this method at the same time.
    isActionDown = false;
    node->runAction(gv::Sequence::create(gv::MoveTo::create(kIngredientSeconds, point),
                                         gv::CallFunc::create([this] { onActionDown(); })));
}

void RQGameViewHamburgLayer::onActionDown() { isActionDown = true; }

void RQGameViewHamburgLayer::nodeActionDown(gv::Node* node) {
    if (node) node->removeFromParent();
}

// --- layout and state access ---------------------------------------------------------------------

RQGameViewHamburgLayer::Container* RQGameViewHamburgLayer::container(int code) {
    // The two saucer codes map to fixed slots; any other code gives nullptr. The public getters
    // turn that into an empty or zero answer, while callers that already know the code is a saucer
    // dereference it directly.
    if (code == kHamburgContainer) return &containers[0];
    if (code == kHotDogContainer) return &containers[1];
    return nullptr;
}

const RQGameViewHamburgLayer::Container* RQGameViewHamburgLayer::container(int code) const {
    // Reuses the lookup above, which only computes an address and changes nothing; the result
    // becomes const again on return.
    return const_cast<RQGameViewHamburgLayer*>(this)->container(code);
}

gv::Vec2 RQGameViewHamburgLayer::getShelfSaucerPosition(int row, int column) const {
    if (row < 0 || row > 2 || column < 0 || column > 1) return {};
    return shelfPositions[row][column];
}

gv::Vec2 RQGameViewHamburgLayer::getItemPosition(int code) const {
    return code >= 0 && code < kCodeCount ? itemPositions[code] : gv::Vec2();
}

gv::Vec2 RQGameViewHamburgLayer::getContainerPosition(int c) const {
    return container(c) ? itemPositions[c] : gv::Vec2();
}

gv::Vec2 RQGameViewHamburgLayer::getGrillPlacePosition(int place) const {
    return place == kUpperSteak || place == kLowerSteak ? itemPositions[place] : gv::Vec2();
}

gv::Vec2 RQGameViewHamburgLayer::getSteakGrillPosition() const { return steakGrillPosition; }
gv::Vec2 RQGameViewHamburgLayer::getSausageGrillPosition() const { return itemPositions[kSausage]; }
gv::Vec2 RQGameViewHamburgLayer::getSteakContainerPosition() const { return itemPositions[kSteakContainer]; }
gv::Vec2 RQGameViewHamburgLayer::getSausageContainerPosition() const { return sausageContainerPosition; }
gv::Vec2 RQGameViewHamburgLayer::getSaladContainerPosition() const { return itemPositions[kSalad]; }

int RQGameViewHamburgLayer::getContainerState(int c) const {
    const Container* k = container(c);
    return k ? k->state : kEmpty;
}

std::vector<int> RQGameViewHamburgLayer::getBurgerList(int c) const {
    const Container* k = container(c);
    // Copies just the layers in use, bottom first; array entries from burgerCount on are leftovers
    // and mean nothing.
    return k ? std::vector<int>(k->burger, k->burger + k->burgerCount) : std::vector<int>();
}

std::vector<int> RQGameViewHamburgLayer::getHotDogList(int c) const {
    const Container* k = container(c);
    return k ? std::vector<int>(k->hotDog, k->hotDog + k->hotDogCount) : std::vector<int>();
}

std::vector<gv::Node*> RQGameViewHamburgLayer::getBurgerSprites(int c) const {
    const Container* k = container(c);
    // The copied list holds plain pointers that keep nothing alive, so they should not be stored
    // beyond the life of the burger.
    return k ? std::vector<gv::Node*>(k->burgerSprites.begin(), k->burgerSprites.end()) : std::vector<gv::Node*>();
}

std::vector<gv::Node*> RQGameViewHamburgLayer::getHotDogSprites(int c) const {
    const Container* k = container(c);
    return k ? std::vector<gv::Node*>(k->hotDogSprites.begin(), k->hotDogSprites.end()) : std::vector<gv::Node*>();
}

float RQGameViewHamburgLayer::getStackY(int c) const {
    const Container* k = container(c);
    return k ? k->stackY : 0;
}

bool RQGameViewHamburgLayer::isGrillPlaceTaken(int place) const {
    if (place == kUpperSteak) return static_cast<bool>(firstSteak);
    if (place == kLowerSteak) return static_cast<bool>(secondSteak);
    return false;
}

gv::ProgressTimer* RQGameViewHamburgLayer::getSaladBar(int c) const {
    const Container* k = container(c);
    return k ? k->saladBar : nullptr;
}

RQGameViewHamburgLayer::Snapshot RQGameViewHamburgLayer::snapshot() const {
    Snapshot s;
    // Fills the inherited part first through a reference to the base type; the station's own
    // fields follow one by one.
    static_cast<RQStationLayer::Snapshot&>(s) = RQStationLayer::snapshot();
    s.isActionDown = isActionDown;
    const auto saucer = [this](int c) {
        const Container& k = *container(c);
        // The values are matched to Saucer's members by position: state, burger, hot dog, stack
        // height, then x and y. Reordering that struct means changing this line too.
        return Snapshot::Saucer{k.state, getBurgerList(c), getHotDogList(c), k.stackY, itemPositions[c].x,
                                itemPositions[c].y};
    };
    s.hamburgContainer = saucer(kHamburgContainer);
    s.hotDogContainer = saucer(kHotDogContainer);
    s.hasFirstSteak = isGrillPlaceTaken(kUpperSteak);
    s.hasSecondSteak = isGrillPlaceTaken(kLowerSteak);
    s.sausages = sausages.size();
    s.isSausageCooked = isSausageCooked;
    s.servingHamburgContainer = servingHamburgContainer;
    s.servingHotDogContainer = servingHotDogContainer;
    return s;
}

// --- sausages -------------------------------------------------------------------------------

void RQGameViewHamburgLayer::startSausageBatch() {
    // One batch at a time: new sausages are refused until the last one has been taken, so the
    // cooked flag always speaks for the whole list.
    if (!sausages.empty()) return;
    const gv::Vec2 grill = getSausageGrillPosition();
    gv::Animation* frames = gv::Animation::create(kSausageFrameSeconds);
    for (int i = 1; i <= kSausageFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "RQSausage%d.png", i);
        frames->addSpriteFrameWithFileName(name);
    }
    for (int k = 0; k < kSausageCount; ++k) {
        gv::Sprite* sausage = gv::Sprite::create("RQSausage1.png");
        if (!sausage) continue;
        // Laid from the top down: sausage 0 is two spacings above the grill's centre, 1 is one
        // above and 2 on the centre. The list's front is therefore the top sausage and its back
        // the lowest.
        sausage->setPosition(grill.x, grill.y + static_cast<float>(2 - k) * kSausageSpacing);
        addChild(sausage);
        sausage->runAction(gv::RepeatForever::create(gv::Animate::create(frames)));
        sausages.pushBack(sausage);
    }
    showSausageCue();
    // This delay decides when the batch is cooked. It runs on the station and not on a sausage;
    // the radial timer below is only a display, and without its picture the sausages still cook.
    runAction(gv::Sequence::create(gv::DelayTime::create(kSausageSeconds),
                                   gv::CallFunc::create([this] { sausageHasCooked(); })));
    if (gv::Sprite* face = gv::Sprite::create("progressTimerHp.png")) {
        sausageTimer = gv::ProgressTimer::create(face);
        if (sausageTimer) {
            sausageTimer->setType(gv::ProgressTimer::Type::Radial);
            sausageTimer->setMidpoint({0.5f, 0.5f});
            sausageTimer->setPercentage(1);
            sausageTimer->setPosition(kSausageTimerPosition);
            addChild(sausageTimer);
        }
    }
    schedule(kSausageUpdate, [this](float dt) { sausageUpdate(dt); }, kSausageTimerStep);
}

void RQGameViewHamburgLayer::sausageUpdate(float) {
    // Covers the case where no timer could be made: the first call ends its own schedule.
    if (!sausageTimer) {
        unschedule(kSausageUpdate);
        return;
    }
    sausageTimer->setPercentage(sausageTimer->getPercentage() + 1);
    if (sausageTimer->getPercentage() >= 100) {
        unschedule(kSausageUpdate);
        sausageTimer->removeFromParent();
        // The pointer does not keep the timer alive, so it is cleared as soon as the parent lets
        // go of it.
        sausageTimer = nullptr;
    }
}

void RQGameViewHamburgLayer::sausageHasCooked() {
    playEffect("dingding.mp3");
    // The whole batch turns cooked at once. From here makeHotDog accepts a sausage; before that it
    // only plays the refusal sound.
    for (gv::Sprite* sausage : sausages) sausage->setColor(kCookedSausageTint);
    isSausageCooked = true;
    showSausageCue();
}

// One mark for the batch, at the right end of its top sausage, which is taken last.
void RQGameViewHamburgLayer::showSausageCue() {
    if (sausages.empty()) return;
    gv::Sprite* top = sausages.front();
    const gv::Size size = top->getContentSize();
    // The offset is counted in the sausage's own coordinates: for a picture 60 by 20 the mark sits
    // at (62, 10), just past the right end and at mid height.
    ClearCues::mark(top, isSausageCooked ? ClearCues::Doneness::Cooked : ClearCues::Doneness::Raw,
                    {size.width + kSausageCueOffset.x, size.height / 2 + kSausageCueOffset.y});
}

// --- hot-dog assembly ---------------------------------------------------------------------------

bool RQGameViewHamburgLayer::hotDogContainsMaterial(int c, int material) const {
    // A code that is no saucer counts as containing nothing.
    const Container* k = container(c);
    if (!k) return false;
    for (int i = 0; i < k->hotDogCount; ++i)
        if (k->hotDog[i] == material) return true;
    return false;
}

void RQGameViewHamburgLayer::makeHotDog(int c) {
    Container* k = container(c);
    if (!k) return;
    // As with burgers, this keeps the next write inside the array, and a full hot dog can only be
    // selected or deselected.
    if (k->hotDogCount >= kMaxHotDogItems) {
        toggle(c);
        return;
    }
    const gv::Vec2 P = itemPositions[c];
    const int selected = highLightType;
    switch (selected) {
        case kHotDogBun:
        case kTomato:
        case kLettuce: {
            // Each kind may lie on a hot dog once. A refusal returns before select(c), so the
            // ingredient stays selected and can be used on the other saucer.
            if (hotDogContainsMaterial(c, selected)) {
                playEffect(kRefusedSound);
                return;
            }
            select(c);
            gv::Node* item = pictureOrStandIn(hotDogItemPicture(selected));
            item->setPosition(itemPositions[selected]);
            addHotDogItem(c, item, selected);
            // Items all land on the saucer's centre, unlike burger layers: here only the z order
            // and the pictures themselves build up the dish.
            moveToPosition(item, P);
            break;
        }
        case kSausage: {
            // Refused if the hot dog has a sausage already, the batch is still raw, or none is
            // out. The selection stays on the sausages.
            if (hotDogContainsMaterial(c, kSausage) || !isSausageCooked || sausages.empty()) {
                playEffect(kRefusedSound);
                return;
            }
            select(c);
            gv::Sprite* taken = sausages.back();  // the lowest one
            taken->removeFromParent();
            // Dropping the list's reference may be the end of the sausage, so the pointer is not
            // used after this. The hot dog gets a new picture of its own.
            sausages.popBack();
            // Taking the last one ends the batch: the next starts raw, and a tap on the sausage
            // container works again.
            if (sausages.empty()) isSausageCooked = false;
            gv::Node* item = pictureOrStandIn(hotDogItemPicture(kSausage));
            item->setPosition(P);
            addHotDogItem(c, item, kSausage);
            break;
        }
        case kSalad: {
            if (hotDogContainsMaterial(c, kSalad)) {
                playEffect(kRefusedSound);
                return;
            }
            removeHighLight();
            playEffect("muster.mp3");
            select(c);
            gv::Sprite* saladPicture = gv::Sprite::create(hotDogItemPicture(kSalad));
            // The width sets how far the pourer travels; without a picture it is 0 and the pourer
            // only rises.
            const float w = saladPicture ? saladPicture->getContentSize().width : 0;
            gv::Node* bar = nullptr;
            if (saladPicture) {
                k->saladBar = gv::ProgressTimer::create(saladPicture);
                if (k->saladBar) {
                    k->saladBar->setType(gv::ProgressTimer::Type::Bar);
                    k->saladBar->setPercentage(100);
                    k->saladBar->setMidpoint({0, 0});
                    k->saladBar->setBarChangeRate({0, 1});  // grows upwards, as poured
                    bar = k->saladBar;
                }
            }
            if (!bar) bar = gv::Node::create();
            bar->setPosition(P);
            addHotDogItem(c, bar, kSalad);
            if (k->saladBar) {
                const int which = c;
                // Each saucer has its own key, so pouring on one does not disturb the schedule of
                // the other.
                schedule(c == kHamburgContainer ? "saladUpdate1" : "saladUpdate2",
                         [this, which](float) { saladUpdate(which); }, kSaladStep);
            }
            if (gv::Sprite* pourer = gv::Sprite::create("RQSaladContainer.png")) {
                pourer->setRotation(180);
                // The anchor is the middle of the top edge, so after the half turn the container
                // stands upside down above the point it pours at.
                pourer->setAnchorPoint({0.5f, 1});
                // Starts at the left edge of the salad and sweeps to the right edge: with the
                // saucer at x 520 and a salad 80 wide it goes from 480 to 560, rising 20 in the
                // same second, and is then removed.
                pourer->setPosition(P.x - w / 2, P.y);
                addChild(pourer, kPourerZ);
                pourer->runAction(gv::Sequence::create(
                    gv::MoveBy::create(kSaladPourSeconds, {w, kSaladPourLift}),
                    gv::CallFuncN::create([this](gv::Node* n) { nodeActionDown(n); })));
            }
            break;
        }
        default:
            // A selected thing that belongs on no hot dog, such as cheese or a steak, is not
            // placed; the selection just moves to this saucer. If the saucer was selected already,
            // it is cleared.
            if (selected == c) removeFocus();
            else select(c);
            break;
    }
}

// Takes a new node without a parent and a list that is not yet full. The index serves as z, so
// later items cover earlier ones, and codes and nodes stay in step.
void RQGameViewHamburgLayer::addHotDogItem(int c, gv::Node* node, int material) {
    Container& k = *container(c);
    addChild(node, k.hotDogCount);
    k.hotDog[k.hotDogCount++] = material;
    k.hotDogSprites.pushBack(node);
}

void RQGameViewHamburgLayer::saladUpdate1(float) { saladUpdate(kHamburgContainer); }
void RQGameViewHamburgLayer::saladUpdate2(float) { saladUpdate(kHotDogContainer); }

void RQGameViewHamburgLayer::saladUpdate(int c) {
    Container* k = container(c);
    const char* key = c == kHamburgContainer ? "saladUpdate1" : "saladUpdate2";
    // Ends the schedule when the saucer has no bar to advance.
    if (!k || !k->saladBar) {
        unschedule(key);
        return;
    }
    // One call is enough to reach the limit: from 100 the sum is 200, so the schedule ends and the
    // value is set back to 100. The bar stays on the hot dog as its salad.
    k->saladBar->setPercentage(k->saladBar->getPercentage() + 100);
    if (k->saladBar->getPercentage() >= 100) {
        unschedule(key);
        k->saladBar->setPercentage(100);
    }
}
