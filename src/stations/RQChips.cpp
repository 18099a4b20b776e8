#include "stations/RQChips.h"

#include "data/PreferenceKeys.h"
#include "gv/Actions.h"
#include "gv/Audio.h"
#include "gv/ProgressTimer.h"
#include "gv/Sprite.h"
#include "stations/ClearCues.h"

namespace {
constexpr const char* kRawPicture = "RQChipsLayerFreshChips.png";
constexpr const char* kFriedPicture = "RQChipsLayerChips.png";
constexpr const char* kFryingSound = "zhashutiao.mp3";
constexpr const char* kFryKey = "chipsUpdate";
constexpr const char* kSoundKey = "effectUpdate";
}  // namespace

RQChips* RQChips::create() { return gv::makeAuto<RQChips>(); }

RQChips::~RQChips() = default;

bool RQChips::init() {
    if (!gv::Layer::init()) return false;
    chipsHasCooked = false;
    return true;
}

void RQChips::onEnter() {
    gv::Layer::onEnter();
    // Dropping the old registration first keeps a layer that is entered again from being
    // registered twice.
    unregisterTouch();
    registerTargetedTouch(kTouchPriority, false);
}

// The station handles every tap; the batch only claims the touch.
bool RQChips::onTouchBegan(gv::Touch*) { return true; }
void RQChips::onTouchMoved(gv::Touch*) {}
void RQChips::onTouchEnded(gv::Touch*) {}

void RQChips::initPortrait(gv::Vec2 point) {
    portrait = gv::Sprite::create(kRawPicture);
    if (!portrait) return;
    portrait->setPosition(point);
    addChild(portrait, 0);
}

void RQChips::goToPan(gv::Vec2 point) {
    if (!portrait) {
        // Without a picture there is nothing to move; the batch still lands and fries.
        scheduleOnce("goToPanHasDown", [this](float) { goToPanHasDown(); }, 2 * kSwingSeconds);
        return;
    }
    // For a pan at y = 100 the fries swing to y = 120, then drop 20 to rest at 100.
    portrait->runAction(gv::Sequence::create(
        {gv::MoveTo::create(kSwingSeconds, {point.x, point.y + kSwingHeight}),
         gv::MoveBy::create(kSwingSeconds, {0, -kSwingHeight}),
         gv::CallFunc::create([this] { goToPanHasDown(); })}));
}

void RQChips::goToPanHasDown() {
    // A batch that lands while effects are off stays silent for its whole frying time.
    if (prefs::hasEffect()) {
        fryingEffectId = gv::Audio::instance().playEffect(kFryingSound);
        schedule(kSoundKey, [this](float dt) { effectUpdate(dt); }, kSoundInterval);
    }
    if (gv::Sprite* fried = gv::Sprite::create(kFriedPicture)) {
        fryBar = gv::ProgressTimer::create(fried);
        if (fryBar) {
            fryBar->setType(gv::ProgressTimer::Type::Bar);
            fryBar->setMidpoint({0, 0});
            fryBar->setBarChangeRate({0, 1});
            fryBar->setPercentage(0);
            fryBar->setPosition(getPortraitPos());
            addChild(fryBar, 0);
        }
    }
    schedule(kFryKey, [this](float dt) { chipsUpdate(dt); }, kFryStep);
    showDonenessCue();
}

void RQChips::effectUpdate(float) {
    // The setting is read again at each repeat, so switching effects off silences the later ones.
    // The sound last started at 15 s is cut when the batch is done at 16 s.
    if (prefs::hasEffect()) fryingEffectId = gv::Audio::instance().playEffect(kFryingSound);
}

void RQChips::chipsUpdate(float) {
    if (chipsHasCooked) return;
    // The bar keeps its percentage in single precision; the batch is done on the step that
    // reaches 100 there (the 16th, as the 15th gives 99.99999).
    const float before = fryBar ? fryBar->getPercentage() : fryPercent;
    const float p = static_cast<float>(static_cast<double>(before) + kStepPercent);
    fryPercent = p;
    if (fryBar) fryBar->setPercentage(p);
    if (p < 100) return;

    unschedule(kSoundKey);
    gv::Audio::instance().stopEffect(fryingEffectId);
    chipsHasCooked = true;
    unschedule(kFryKey);
    if (portrait && fryBar && fryBar->getSprite())
        portrait->setDisplayFrame(fryBar->getSprite()->displayFrame());
    if (fryBar) {
        fryBar->removeFromParent();
        fryBar = nullptr;
    }
    if (portrait) portrait->runAction(gv::MoveBy::create(kLiftSeconds, {0, kLiftHeight}));
    showDonenessCue();
}

// Over the frying bar, which is a sibling of the picture: the mark is the batch's own child,
// lifted out of the oil with the fries.
void RQChips::showDonenessCue() {
    if (!portrait) return;
    const gv::Size size = portrait->getContentSize();
    const gv::Vec2 at = portrait->getPosition() + gv::Vec2(size.width / 2, size.height / 2) + kCueOffset;
    ClearCues::mark(this, chipsHasCooked ? ClearCues::Doneness::Cooked : ClearCues::Doneness::Raw, at, kCueZ);
    gv::Node* mark = getChildByTag(ClearCues::kMarkTag);
    if (mark && chipsHasCooked) mark->runAction(gv::MoveBy::create(kLiftSeconds, {0, kLiftHeight}));
}

// Gives (0, 0) when there is no picture.
gv::Vec2 RQChips::getPortraitPos() const { return portrait ? portrait->getPosition() : gv::Vec2{}; }

RQChips::Snapshot RQChips::snapshot() const {
    return {chipsHasCooked, fryingEffectId, fryBar ? std::optional<float>(fryBar->getPercentage()) : std::nullopt};
}
