/*
 * Runs a small production line for fries: the container feeds two pans, the pans feed two boxes,
 * and a full box flies to a customer. The tap handlers read highLightType, the current selection,
 * to decide whether a tap picks something up, puts it down or moves food one stage on. Busy and
 * full flags change at the tap, and the pictures catch up through action callbacks. Serving has a
 * fixed order: needToOfferChips takes the selected box, then chipsGoToCustomer needs the selection
 * still standing to know which one to send. While that box flies, offerHasDown is false and holds
 * back the filling of boxes.
 */
#include "stations/RQGameViewChipsLayer.h"

#include "gv/Actions.h"
#include "gv/Particles.h"
#include "gv/Sprite.h"
#include "gv/TapTargets.h"
#include "gv/TextureCache.h"
#include "stations/ClearCues.h"
#include "stations/RQChips.h"
#include "stations/StationKit.h"

namespace {

using namespace StationKit;

constexpr const char* kCushionPicture = "RQChipsLayerCushion.png";
constexpr const char* kBoxPicture = "RQChipsLayerBox.png";
constexpr const char* kFullBoxPicture = "RQChipsLayerBoxWithChips.png";
constexpr const char* kFirstPanPicture = "RQChipsLayerPan1.png";
constexpr const char* kSecondPanPicture = "RQChipsLayerPan2.png";
constexpr const char* kBasketPicture = "RQChipsBascket1.png";
constexpr const char* kContainerPicture = "RQChipsContainer.png";
constexpr const char* kRawPicture = "RQChipsLayerFreshChips.png";
constexpr const char* kFriedPicture = "RQChipsLayerChips.png";
constexpr const char* kFriesMarker = "RQChipsLayerChipsSelected.png";
constexpr const char* kBoxMarker = "RQChipsLayerBoxWithChipsSelected.png";
constexpr const char* kSmokePicture = "RQBubble.png";

}  // namespace

RQGameViewChipsLayer* RQGameViewChipsLayer::create() { return gv::makeAuto<RQGameViewChipsLayer>(); }

RQGameViewChipsLayer::RQGameViewChipsLayer() : RQStationLayer(kContainer) {}

RQGameViewChipsLayer::~RQGameViewChipsLayer() = default;

bool RQGameViewChipsLayer::init() {
    if (!gv::Layer::init()) return false;
    initChipsMaterial();
    return true;
}

// Builds the nodes at fixed centres, except for the first pan and what hangs on it, which depend
// on the widths of the pan pictures. A member can stay null when its picture is missing, so later
// code checks before using one.
void RQGameViewChipsLayer::initChipsMaterial() {
    firstCushion = addSprite(this, kCushionPicture, kFirstCushionPos);
    firstBox = addSprite(this, kBoxPicture, kFirstBoxPos);
    secondCushion = addSprite(this, kCushionPicture, kSecondCushionPos);
    secondBox = addSprite(this, kBoxPicture, kSecondBoxPos);
    secondPan = addSprite(this, kSecondPanPicture, kSecondPanPos);
    secondSmoke = makeSmoke(secondPan, kSecondSmokeOffset);

    // The first pan stands just left of the second, whatever the pictures' widths.
    gv::Vec2 firstPanPos = kSecondPanPos;
    // This sprite is only measured and never added to the layer. Half of each width is taken off
    // the second pan's x so that the pictures meet edge to edge: with widths of 150 and 160 the
    // first pan lands at 499 - 80 - 75 = 344.
    if (gv::Sprite* measure = gv::Sprite::create(kFirstPanPicture)) {
        const float w1 = measure->getContentSize().width;
        const float w2 = secondPan ? secondPan->getContentSize().width : 0;
        firstPanPos.x = kSecondPanPos.x - w2 / 2 - w1 / 2;
    }
    firstPan = addSprite(this, kFirstPanPicture, firstPanPos);
    firstSmoke = makeSmoke(firstPan, kFirstSmokeOffset);
    secondBasket = addSprite(this, kBasketPicture, kSecondPanPos + kSecondBasketOffset);
    firstBasket = addSprite(this, kBasketPicture, firstPanPos + kFirstBasketOffset);
    chipsContainer = addSprite(this, kContainerPicture, kContainerPos);
    freshChips = addSprite(this, kRawPicture, kContainerPos);

    resumeParticalSystem();  // the first burst
    schedule("smokeRepeat", [this](float dt) { smokeRepeat(dt); }, kSmokeRepeat);
}

gv::ParticleSmoke* RQGameViewChipsLayer::makeSmoke(gv::Sprite* pan, gv::Vec2 offset) {
    gv::ParticleSmoke* smoke = gv::ParticleSmoke::create();
    if (!smoke) return nullptr;
    // Both smokes share the one picture from the cache; without it (said once in the log)
    // they keep the engine's own puff.
    smoke->setTexture(gv::TextureCache::instance().addImage(kSmokePicture));
    smoke->setPosition(positionOf(pan) + offset);
    addChild(smoke, 0);
    return smoke;
}

void RQGameViewChipsLayer::smokeRepeat(float) { resumeParticalSystem(); }

void RQGameViewChipsLayer::stopParticalSystem() {
    unschedule("firstSmokeBurst");
    unschedule("secondSmokeBurst");
    if (firstSmoke) firstSmoke->stopSystem();
    if (secondSmoke) secondSmoke->stopSystem();
}

// Restarts each smoke and books its own stop, 1 s later for the first and 2 s for the second. With
// a restart every 5 s, the first pan smokes for 1 s and rests for 4, the second smokes for 2 and
// rests for 3.
void RQGameViewChipsLayer::resumeParticalSystem() {
    if (firstSmoke) {
        firstSmoke->resetSystem();
        scheduleOnce("firstSmokeBurst", [this](float) { if (firstSmoke) firstSmoke->stopSystem(); },
                     kFirstSmokeDuration);
    }
    if (secondSmoke) {
        secondSmoke->resetSystem();
        scheduleOnce("secondSmokeBurst", [this](float) { if (secondSmoke) secondSmoke->stopSystem(); },
                     kSecondSmokeDuration);
    }
}

// --- selection ------------------------------------------------------------------------------

void RQGameViewChipsLayer::showHighLight(int kind) {
    // highLightSprite is overwritten below without removing the marker it held, so the old one has
    // to be taken down with removeHighLight first.
    const char* file = nullptr;
    gv::Vec2 at;
    switch (kind) {
        case kContainer: file = kFriesMarker; at = positionOf(chipsContainer); break;
        case kFirstPan:
            file = kFriesMarker;
            at = firstChips ? firstChips->getPortraitPos() : positionOf(firstPan);
            break;
        case kSecondPan:
            file = kFriesMarker;
            at = secondChips ? secondChips->getPortraitPos() : positionOf(secondPan);
            break;
        case kFirstBox: file = kBoxMarker; at = positionOf(firstBox); break;
        case kSecondBox: file = kBoxMarker; at = positionOf(secondBox); break;
        default: return;
    }
    highLightSprite = addSprite(this, file, at);
    ClearCues::outline(highLightSprite);
}

// --- taps -------------------------------------------------------------------------------------

// What onTouchBegan below answers to, in its order.
void RQGameViewChipsLayer::declareItems(gv::TapTargets& targets) {
    for (gv::Sprite* node : {chipsContainer, firstPan, secondPan, firstCushion, secondCushion})
        if (node) targets.add(node, node->boundingBox());
}

bool RQGameViewChipsLayer::onTouchBegan(gv::Touch* touch) {
    if (!takesTaps()) return true;
    // The floor moves hidden stations down; hit tests are made in the station's own space.
    const gv::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (hits(chipsContainer, p)) tapContainer();
    else if (hits(firstPan, p)) tapPan(1);
    else if (hits(secondPan, p)) tapPan(2);
    else if (hits(firstCushion, p)) tapBox(1);
    else if (hits(secondCushion, p)) tapBox(2);
    return true;
}

void RQGameViewChipsLayer::tapContainer() { toggle(kContainer); }

// A busy pan just has its selection toggled, whether or not its fries are done. A free pan reacts
// only while the container is selected, and then gets a new batch.
void RQGameViewChipsLayer::tapPan(int pan) {
    const int code = pan == 1 ? kFirstPan : kSecondPan;
    bool& busy = pan == 1 ? isFirstPanBusy : isSecondPanBusy;
    RQChips*& chips = pan == 1 ? firstChips : secondChips;
    gv::Sprite* panSprite = pan == 1 ? firstPan : secondPan;
    gv::Sprite* basket = pan == 1 ? firstBasket : secondBasket;

    if (busy) {
        toggle(code);
        return;
    }
    if (highLightType != kContainer) return;

    // The batch is made before anything is changed: if that fails, the container stays selected
    // and the pan stays free.
    RQChips* batch = RQChips::create();
    if (!batch) return;
    removeHighLight();
    chips = batch;
    batch->initPortrait(positionOf(chipsContainer));
    batch->goToPan(positionOf(panSprite));
    addChild(batch, 0);
    // The pan is selected at once, long before the fries are done. The marker goes to the pan's
    // centre, whereas showHighLight would ask the batch for its position while it is still on its
    // way.
    highLightType = code;
    highLightSprite = addSprite(this, kFriesMarker, positionOf(panSprite));
    ClearCues::outline(highLightSprite);
    busy = true;
    if (basket) {
        // The basket sinks with the fries and rises when they are done (16.2 s after the tap).
        basket->runAction(gv::Sequence::create(
            {gv::DelayTime::create(kBasketDelay), gv::MoveBy::create(kBasketMoveSeconds, {0, -kBasketDip}),
             gv::DelayTime::create(kFryingSeconds),
             gv::CallFunc::create([this, pan] { pan == 1 ? chipsFirstIsOk() : chipsSecondIsOk(); }),
             gv::MoveBy::create(kBasketMoveSeconds, {0, kBasketDip})}));
    }
}

void RQGameViewChipsLayer::tapBox(int box) {
    const int code = box == 1 ? kFirstBox : kSecondBox;
    bool& full = box == 1 ? isFirstBoxFull : isSecondBoxFull;

    if (highLightType == kFirstPan || highLightType == kSecondPan) {
        if (!offerHasDown) return;
        // A full box cannot take a second batch, so the tap moves the selection to it and the
        // fries stay in the pan.
        if (full) {
            removeHighLight();
            highLightType = code;
            showHighLight(code);
            return;
        }
        const bool fromFirst = highLightType == kFirstPan;
        RQChips*& chips = fromFirst ? firstChips : secondChips;
        // Fries that are not done leave the pan, the box and the selection as they were.
        if (!chips || !chips->getChipsHasCooked()) return;

        removeHighLight();
        // The box counts as full from here, although its picture stays empty until the fries land.
        // A customer can therefore be served during the flight, which lasts 0.3 s from the first
        // pan and 0.2 s from the second.
        full = true;
        gv::Sprite*& flying = box == 1 ? chipsToFirstBox : chipsToSecondBox;
        flying = addSprite(this, kFriedPicture, chips->getPortraitPos());
        if (flying) {
            const float seconds = fromFirst ? kFromFirstPanSeconds : kFromSecondPanSeconds;
            flying->runAction(gv::Sequence::create(
                gv::MoveTo::create(seconds, positionOf(box == 1 ? firstBox : secondBox)),
                gv::CallFunc::create([this, box] { box == 1 ? makeFirstChips() : makeSecondChips(); })));
        } else {
            box == 1 ? makeFirstChips() : makeSecondChips();
        }
        (fromFirst ? isFirstPanBusy : isSecondPanBusy) = false;
        // The batch goes only now because the flying sprite took its start from getPortraitPos
        // above. The pointer must be cleared with it: showHighLight and snapshot call into the
        // batch whenever it is not null.
        chips->removeFromParent();
        chips = nullptr;
        highLightType = code;
        showHighLight(code);
        return;
    }
    if (highLightType == code) {
        removeHighLight();
        highLightType = kNothing;
        return;
    }
    if (full) select(code);
}

// Runs when the fries reach the box. isFirstBoxFull was already set at the tap, so only the
// pictures change here.
void RQGameViewChipsLayer::makeFirstChips() {
    showPicture(firstBox, kFullBoxPicture);
    removeNode(chipsToFirstBox);
}

void RQGameViewChipsLayer::makeSecondChips() {
    showPicture(secondBox, kFullBoxPicture);
    removeNode(chipsToSecondBox);
}

// Called when the basket starts to rise. The marker climbs the same 20 units in the same 0.1 s to
// stay level with it; if the pan is no longer selected, there is no marker to move.
void RQGameViewChipsLayer::chipsFirstIsOk() {
    if (highLightType == kFirstPan && highLightSprite)
        highLightSprite->runAction(gv::MoveBy::create(kBasketMoveSeconds, {0, kBasketDip}));
}

void RQGameViewChipsLayer::chipsSecondIsOk() {
    if (highLightType == kSecondPan && highLightSprite)
        highLightSprite->runAction(gv::MoveBy::create(kBasketMoveSeconds, {0, kBasketDip}));
}

// --- serving ------------------------------------------------------------------------------------

bool RQGameViewChipsLayer::needToOfferChips() {
    // The question has an effect: a yes empties the box, so asking twice for one serving gives
    // true and then false. highLightType is left alone because chipsGoToCustomer reads it to find
    // the box.
    if (highLightType == kFirstBox && isFirstBoxFull) {
        isFirstBoxFull = false;
        removeNode(chipsToFirstBox);  // still flying in: it never lands in the box
        return true;
    }
    if (highLightType == kSecondBox && isSecondBoxFull) {
        isSecondBoxFull = false;
        removeNode(chipsToSecondBox);
        return true;
    }
    return false;
}

// The point is in the station's own coordinates, since the sent box is a child of this layer. With
// neither box selected nothing is sent, and the call just clears the selection.
void RQGameViewChipsLayer::chipsGoToCustomer(gv::Vec2 point) {
    gv::Sprite* box = highLightType == kFirstBox ? firstBox : highLightType == kSecondBox ? secondBox : nullptr;
    if (highLightType == kFirstBox || highLightType == kSecondBox) {
        // Stays false until chipsGoToCustomerHasDown runs; tapBox moves no fries in the meantime.
        offerHasDown = false;
        showPicture(box, kBoxPicture);
        gv::Sprite* sent = gv::Sprite::create(kFullBoxPicture);
        if (sent) {
            sent->setPosition(positionOf(box));
            addChild(sent, 0);
            sent->runAction(gv::Sequence::create(
                gv::MoveTo::create(kServeSeconds, point),
                gv::CallFuncN::create([this](gv::Node* node) { chipsGoToCustomerHasDown(node); })));
        } else {
            // The arrival is reported even without a sprite, or offerHasDown would stay false and
            // block the boxes.
            chipsGoToCustomerHasDown(nullptr);
        }
    }
    removeHighLight();
    highLightType = kNothing;
}

void RQGameViewChipsLayer::chipsGoToCustomerHasDown(gv::Node* node) {
    offerHasDown = true;
    if (node) node->removeFromParent();
    dishHasDown(DishFamily::kFries);
}

// --- layout -------------------------------------------------------------------------------------

gv::Vec2 RQGameViewChipsLayer::getChipsContainerPosition() const { return positionOf(chipsContainer); }
// Here and in the getters below, a number other than 1 means the second one.
gv::Vec2 RQGameViewChipsLayer::getPanPosition(int pan) const { return positionOf(pan == 1 ? firstPan : secondPan); }
gv::Vec2 RQGameViewChipsLayer::getBasketPosition(int pan) const {
    return positionOf(pan == 1 ? firstBasket : secondBasket);
}
gv::Vec2 RQGameViewChipsLayer::getBoxPosition(int box) const { return positionOf(box == 1 ? firstBox : secondBox); }
gv::Vec2 RQGameViewChipsLayer::getCushionPosition(int box) const {
    return positionOf(box == 1 ? firstCushion : secondCushion);
}

gv::Vec2 RQGameViewChipsLayer::getItemPosition(int code) const {
    switch (code) {
        case kContainer: return getChipsContainerPosition();
        case kFirstPan: return getPanPosition(1);
        case kSecondPan: return getPanPosition(2);
        case kFirstBox: return getCushionPosition(1);
        case kSecondBox: return getCushionPosition(2);
        default: return {};
    }
}

RQGameViewChipsLayer::Snapshot RQGameViewChipsLayer::snapshot() const {
    Snapshot s;
    // Fills the inherited part first. The base class has to be named on the right, because a plain
    // snapshot() would call this same function again.
    static_cast<RQStationLayer::Snapshot&>(s) = RQStationLayer::snapshot();
    s.offerHasDown = offerHasDown;
    s.isFirstPanBusy = isFirstPanBusy;
    s.isSecondPanBusy = isSecondPanBusy;
    s.isFirstBoxFull = isFirstBoxFull;
    s.isSecondBoxFull = isSecondBoxFull;
    s.chipsToFirstBox = chipsToFirstBox != nullptr;
    s.chipsToSecondBox = chipsToSecondBox != nullptr;
    // The cooked state goes with the batch, so it reads false again as soon as the fries leave for
    // a box.
    s.firstChipsHasCooked = firstChips && firstChips->getChipsHasCooked();
    s.secondChipsHasCooked = secondChips && secondChips->getChipsHasCooked();
    s.firstSmokeActive = firstSmoke && firstSmoke->isActive();
    s.secondSmokeActive = secondSmoke && secondSmoke->isActive();
    return s;
}
