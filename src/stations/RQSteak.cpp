/*
 * Runs one patty's cooking as a small state machine driven by scheduled steps, finished move
 * actions and drags. goToStove() slides the picture, then goToStoveHasDown() starts the sizzle,
 * the bar and steakUpdate(); a long enough drag leads to turnOver(), and onTurnOverDown() starts
 * the same cooking for the second side. isActionDown is false during slides and the flip, which
 * keeps new drags and stopToast() from acting. For that reason stopToast() has to run before
 * goToHamburgContainer(), not during its slide.
 */
#include "stations/RQSteak.h"

#include "data/PreferenceKeys.h"
#include "gv/Engine.h"
#include "stations/ClearCues.h"
#include "stations/RQStationLayer.h"

namespace {

constexpr const char* kSteakUpdate = "steakUpdate";
constexpr const char* kEffectUpdate = "effectUpdate";
constexpr const char* kSizzleSound = "jianpa.mp3";
constexpr const char* kOverText = "OVER";
constexpr const char* kOverFont = "Arial";

// Pictures by side: before the flip, turned with the first side cooked, turned with it burnt;
// each row raw / done / burnt.
constexpr const char* kPictures[3][3] = {
    {"RQSteak1.png", "RQSteak2.png", "RQSteak3.png"},
    {"RQSteak4.png", "RQSteak5.png", "RQSteak6.png"},
    {"RQSteak7.png", "RQSteak8.png", "RQSteak9.png"},
};
constexpr int kRaw = 0, kCooked = 1, kCharred = 2;

gv::ProgressTimer* makeBar(const char* file) {
    gv::Sprite* sprite = gv::Sprite::create(file);
    if (!sprite) return nullptr;
    gv::ProgressTimer* bar = gv::ProgressTimer::create(sprite);
    if (!bar) return nullptr;
    bar->setType(gv::ProgressTimer::Type::Bar);
    bar->setPercentage(100);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    return bar;
}

// Takes the member by reference so that it becomes null along with the removal; later calls and
// the getters then see no node.
template <class T>
void detach(T*& node) {
    if (node && node->getParent()) node->removeFromParent();
    node = nullptr;
}

}  // namespace

RQSteak* RQSteak::create() { return gv::makeAuto<RQSteak>(); }

RQSteak::~RQSteak() = default;

bool RQSteak::init() {
    if (!gv::Layer::init()) return false;
    firstSideTime = 0;
    secondSideTime = 0;
    isSecondSide = false;
    isTurnOverNow = false;
    isRunInBackground = false;
    isActionDown = true;
    isTouched = false;
    touchOff = false;
    return true;
}

void RQSteak::onEnter() {
    gv::Layer::onEnter();
    unregisterTouch();
    if (!touchOff) registerTargetedTouch(kTouchPriority, false);
}

RQSteak::Snapshot RQSteak::snapshot() const {
    // The values follow the order of Snapshot's members; the two floats or the four bools would
    // swap silently if the orders differed.
    return {firstSideTime, secondSideTime, isSecondSide, isTurnOverNow, isActionDown, isRunInBackground, toastDegree(),
            getPictureName()};
}

std::string RQSteak::getPictureName() const { return portrait ? portrait->imageName() : std::string(); }

// --- placing -------------------------------------------------------------------------------

void RQSteak::initPortrait(gv::Vec2 point) {
    if (portrait) return;
    portrait = gv::Sprite::create(kPictures[0][kRaw]);
    if (!portrait) return;
    portrait->setPosition(point);
    addChild(portrait);
    showDonenessCue();
}

void RQSteak::goToStove(gv::Vec2 point) {
    isActionDown = false;
    if (!portrait) {
        goToStoveHasDown();
        return;
    }
    portrait->runAction(gv::Sequence::create(gv::MoveTo::create(kToStoveSeconds, point),
                                             gv::CallFunc::create([this] { goToStoveHasDown(); })));
}

void RQSteak::goToStoveHasDown() {
    startSizzle();
    isActionDown = true;
    createCookingBar();
    schedule(kSteakUpdate, [this](float dt) { steakUpdate(dt); }, kCookStep);
}

void RQSteak::goToHamburgContainer(gv::Vec2 point) {
    removeBurnedSign();
    // Keeps a later onEnter() from registering touches again.
    touchOff = true;
    unregisterTouch();
    isTouched = false;
    isActionDown = false;
    if (!portrait) {
        onActionDown();
        return;
    }
    portrait->runAction(gv::Sequence::create(gv::MoveTo::create(kToSaucerSeconds, point),
                                             gv::CallFunc::create([this] { onActionDown(); })));
}

void RQSteak::onActionDown() { isActionDown = true; }

void RQSteak::removeBurnedSign() {
    detach(burnedSign);
}

// --- cooking -------------------------------------------------------------------------------

int RQSteak::toastDegree() const {
    // One burnt side spoils the patty, while done needs both sides: 10 and 6 is not done, 10 and 8
    // is done, 10 and 16 is burnt.
    if (firstSideTime >= kBurntSeconds || secondSideTime >= kBurntSeconds) return kBurnt;
    const auto cooked = [](float t) { return t >= kDoneSeconds && t < kBurntSeconds; };
    if (cooked(firstSideTime) && cooked(secondSideTime)) return kDone;
    return kNotDone;
}

void RQSteak::steakUpdate(float) {
    // Each call adds 1 whatever dt was, so the times are whole numbers and the == test below is
    // exact. The ripe bar starts at 100 and is down to 12.5 at step 7; step 8 swaps it for a full
    // burn bar, which is down to 12.5 at step 15; step 16 removes it and ends the schedule.
    float& t = isSecondSide ? secondSideTime : firstSideTime;
    const float t1 = firstSideTime;
    // The first side uses row 0 even when it burns. The other rows show the second side, by how
    // the first came out: a first side at 10 gives row 1, at 16 row 2.
    const int row = !isSecondSide ? 0 : (t1 < kBurntSeconds ? 1 : 2);
    t += 1;

    if (t >= kBurntSeconds) {
        // After the flip the first side's sign may already be there: one sign only.
        if (!isSecondSide || !burnedSign) {
            removeBurnedSign();
            burnedSign = gv::Label::create(kOverText, kOverFont, kOverFontSize);
            if (burnedSign) {
                if (portrait) burnedSign->setPosition(portrait->getPosition());
                addChild(burnedSign);
            }
        }
        showPicture(kPictures[row][kCharred]);
        detach(progressBk);
        detach(burnBar);
        unschedule(kSteakUpdate);
    }

    if (t < kDoneSeconds) {
        if (ripeBar) ripeBar->setPercentage(ripeBar->getPercentage() - kBarStep);
    } else if (t > kDoneSeconds && t < kBurntSeconds) {
        if (burnBar) burnBar->setPercentage(burnBar->getPercentage() - kBarStep);
    }

    if (t == kDoneSeconds) {
        showPicture(kPictures[row][kCooked]);
        gv::ProgressTimer* next = makeBar("RQGameViewProgressBurn.png");
        if (next) {
            if (ripeBar) next->setPosition(ripeBar->getPosition());
            else if (portrait) next->setPosition(portrait->getPosition() + gv::Vec2(0, kBarOffsetY));
            addChild(next);
        }
        detach(ripeBar);
        burnBar = next;
    }
    showDonenessCue();
}

void RQSteak::effectUpdate(float) {
    // The setting is read again at each repeat, so turning effects off silences a patty already
    // cooking.
    if (prefs::hasEffect()) sizzleEffectId = gv::Audio::instance().playEffect(kSizzleSound);
}

void RQSteak::stopToast() {
    if (!isActionDown) return;
    removeBurnedSign();
    stopSizzle();
    const float t = currentSideTime();
    // At 16 steakUpdate() has already ended the schedule and removed the bar, so a burnt side
    // needs neither step here.
    if (t < kBurntSeconds) unschedule(kSteakUpdate);
    if (t < kDoneSeconds) {
        detach(progressBk);
        detach(ripeBar);
    } else if (t < kBurntSeconds) {
        detach(progressBk);
        detach(burnBar);
    }
}

// --- turning over ------------------------------------------------------------------------------

bool RQSteak::onTouchBegan(gv::Touch* touch) {
    if (isRunInBackground) return true;
    isTouched = false;
    if (!isActionDown || isSecondSide) return true;
    const gv::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (portrait && portrait->boundingBox().containsPoint(p)) {
        isTouched = true;
        touchStartPoint = p;
    }
    return true;
}

void RQSteak::onTouchMoved(gv::Touch* touch) { handleDrag(touch); }

void RQSteak::onTouchEnded(gv::Touch* touch) { handleDrag(touch); }

void RQSteak::handleDrag(gv::Touch* touch) {
    if (isRunInBackground || !isTouched) return;
    const gv::Vec2 p = convertToNodeSpace(touch->getLocation());
    // Direction doesn't matter and the distance must exceed 5: a drag by (3, 4) is exactly 5 and
    // does nothing, one by (4, 4) turns. A first side below 8 leaves isTouched set, so the same
    // drag can still turn it once step 8 has passed. A burnt first side can be turned as well.
    if (p.distance(touchStartPoint) > kTurnDistance && firstSideTime >= kDoneSeconds) {
        isTouched = false;
        turnOver();
    }
}

void RQSteak::turnOver() {
    // The steak clears the selection of the station it lies on; a steak outside a station
    // (the tutorial's pictures, tests) has no selection to clear.
    if (auto* station = dynamic_cast<RQStationLayer*>(getParent())) station->removeFocus();
    stopSizzle();
    isTurnOverNow = true;
    const bool firstBurnt = firstSideTime >= kBurntSeconds;
    showPicture(kPictures[firstBurnt ? 2 : 1][kRaw]);
    // A burnt first side has ended its own schedule. Otherwise it must stop here, or steps during
    // the 2 s flip would already count for the second side.
    if (!firstBurnt) unschedule(kSteakUpdate);
    isActionDown = false;
    isSecondSide = true;
    // Needs isSecondSide set first: with the first side at 10 the cue goes back to raw, at 16 it
    // stays burnt.
    showDonenessCue();
    if (!portrait) {
        onTurnOverDown();
        return;
    }
    portrait->runAction(gv::Sequence::create(
        gv::OrbitCamera::create(kFlipSeconds, 10, 0, 0, 180, 0, 90),
        gv::CallFunc::create([this] { onTurnOverDown(); })));
}

void RQSteak::onTurnOverDown() {
    startSizzle();
    isTurnOverNow = false;
    isActionDown = true;
    // The first side's burn bar stays up during the flip and goes here, as createCookingBar()
    // clears just the backing and the ripe bar.
    if (firstSideTime < kBurntSeconds) {
        detach(progressBk);
        detach(burnBar);
    }
    createCookingBar();
    schedule(kSteakUpdate, [this](float dt) { steakUpdate(dt); }, kCookStep);
}

// --- helpers ---------------------------------------------------------------------------------

void RQSteak::showPicture(const char* file) {
    if (!portrait) return;
    if (gv::SpriteFrame* frame = gv::SpriteFrame::createWithFile(file)) portrait->setDisplayFrame(frame);
}

// Unlike toastDegree(), this follows the side on the heat: times of 10 and 0 give raw, 10 and 8
// cooked.
ClearCues::Doneness RQSteak::cueDoneness() const {
    if (firstSideTime >= kBurntSeconds || secondSideTime >= kBurntSeconds) return ClearCues::Doneness::Burnt;
    return currentSideTime() >= kDoneSeconds ? ClearCues::Doneness::Cooked : ClearCues::Doneness::Raw;
}

void RQSteak::showDonenessCue() {
    if (!portrait) return;
    const gv::Size size = portrait->getContentSize();
    ClearCues::mark(portrait, cueDoneness(), {size.width + kCueOffset.x, size.height + kCueOffset.y});
}

void RQSteak::createCookingBar() {
    const gv::Vec2 at = (portrait ? portrait->getPosition() : gv::Vec2()) + gv::Vec2(0, kBarOffsetY);
    // Never leave an old bar behind under the new one.
    detach(progressBk);
    detach(ripeBar);
    progressBk = gv::Sprite::create("RQGameViewProgressBk.png");
    ripeBar = makeBar("RQGameViewProgressRipe.png");
    if (progressBk) {
        progressBk->setPosition(at);
        addChild(progressBk);
    }
    if (ripeBar) {
        ripeBar->setPosition(at);
        addChild(ripeBar);
    }
}

void RQSteak::startSizzle() {
    // With effects off at this moment no repeat is scheduled either, so a patty that landed
    // silently stays silent until the flip calls this again.
    if (!prefs::hasEffect()) return;
    sizzleEffectId = gv::Audio::instance().playEffect(kSizzleSound);
    schedule(kEffectUpdate, [this](float dt) { effectUpdate(dt); }, kSizzleInterval);
}

void RQSteak::stopSizzle() {
    unschedule(kEffectUpdate);
    if (sizzleEffectId != 0) gv::Audio::instance().stopEffect(sizzleEffectId);
}
