// The grill station's sausage grill and hot-dog assembly.
#include <cstdio>

#include "gv/Engine.h"
#include "stations/RQGameViewHamburgLayer.h"

namespace {

using H = RQGameViewHamburgLayer;

constexpr const char* kSausageUpdate = "sausageUpdate";
// The dial starts at 1 percent and gains 1 per tick, so it needs 99 ticks, about 9.9 seconds, to
// reach 100 and disappear. The cooking itself is timed by kSausageSeconds, so changing one does
// not change the other.
constexpr float kSausageTimerStep = 0.1f;  // seconds per percent of the radial timer
constexpr gv::Vec2 kSausageTimerPosition{447, 195};
constexpr gv::Color3B kCookedSausageTint{200, 255, 255};
constexpr int kSausageFrames = 8;
constexpr float kSausageFrameSeconds = 0.1f;
constexpr float kSaladPourSeconds = 1.0f;
constexpr float kSaladPourLift = 20;
constexpr float kSaladStep = 1.0f;
constexpr int kPourerZ = 4;

constexpr const char* kRefusedSound = "foodBack.mp3";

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

// --- sausages -------------------------------------------------------------------------------

void RQGameViewHamburgLayer::startSausageBatch() {
    // A new batch starts only when the last sausage is gone, so the single isSausageCooked flag
    // can speak for the whole batch.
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
        // A sausage whose picture fails to load is left out, so the batch can be smaller than
        // kSausageCount or even empty.
        if (!sausage) continue;
        // The column is filled from the top: the first sausage stands two spacings above the grill
        // position, the second one spacing above it and the third right on it. The last one in the
        // list is the first that makeHotDog takes.
        sausage->setPosition(grill.x, grill.y + static_cast<float>(2 - k) * kSausageSpacing);
        addChild(sausage);
        sausage->runAction(gv::RepeatForever::create(gv::Animate::create(frames)));
        sausages.pushBack(sausage);
    }
    // Cooking is timed by an action on the layer, not by the dial, so the sausages get done even
    // when the dial's picture is missing.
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
    // The tick is scheduled whether or not a dial could be made; without one, the first tick ends
    // up here and cancels itself.
    if (!sausageTimer) {
        unschedule(kSausageUpdate);
        return;
    }
    sausageTimer->setPercentage(sausageTimer->getPercentage() + 1);
    if (sausageTimer->getPercentage() >= 100) {
        unschedule(kSausageUpdate);
        sausageTimer->removeFromParent();
        sausageTimer = nullptr;
    }
}

void RQGameViewHamburgLayer::sausageHasCooked() {
    playEffect("dingding.mp3");
    // makeHotDog takes no sausage before isSausageCooked is set, so the tint reaches the whole
    // batch.
    for (gv::Sprite* sausage : sausages) sausage->setColor(kCookedSausageTint);
    isSausageCooked = true;
}

// --- hot-dog assembly ---------------------------------------------------------------------------

bool RQGameViewHamburgLayer::hotDogContainsMaterial(int c, int material) const {
    const Container* k = container(c);
    if (!k) return false;
    for (int i = 0; i < k->hotDogCount; ++i)
        if (k->hotDog[i] == material) return true;
    return false;
}

// Adds the selected material to the hot dog in container c, or moves the selection when no hot-dog
// material is selected. A refused material plays a sound and returns before select, so the
// selection, the item list and the sausages stay as they were.
void RQGameViewHamburgLayer::makeHotDog(int c) {
    Container* k = container(c);
    if (!k) return;
    // A full hot dog takes nothing more, whatever is selected; the call then only switches the
    // container's own selection. The check also keeps addHotDogItem from writing past
    // kMaxHotDogItems.
    if (k->hotDogCount >= kMaxHotDogItems) {
        toggle(c);
        return;
    }
    const gv::Vec2 P = itemPositions[c];
    // Copied because select(c) overwrites highLightType with the container's code while the
    // material is still needed.
    const int selected = highLightType;
    switch (selected) {
        case kHotDogBun:
        case kTomato:
        case kLettuce: {
            if (hotDogContainsMaterial(c, selected)) {
                playEffect(kRefusedSound);
                return;
            }
            select(c);
            gv::Node* item = pictureOrStandIn(hotDogItemPicture(selected));
            // The item starts at the material's own place and then moves to the container. It is
            // entered in the list before it arrives, so a second try with the same material is
            // refused at once.
            item->setPosition(itemPositions[selected]);
            addHotDogItem(c, item, selected);
            moveToPosition(item, P);
            break;
        }
        case kSausage: {
            // The empty check stands beside the cooked flag because sausageHasCooked sets the flag
            // even if no sausage picture could be loaded.
            if (hotDogContainsMaterial(c, kSausage) || !isSausageCooked || sausages.empty()) {
                playEffect(kRefusedSound);
                return;
            }
            select(c);
            gv::Sprite* taken = sausages.back();  // the lowest one
            taken->removeFromParent();
            sausages.popBack();
            // The flag falls with the last sausage; left set, it would let the next batch be used
            // raw.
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
                // Each container has its own key, so salad on both can be updated side by side and
                // clearHotDog can cancel one without stopping the other.
                schedule(c == kHamburgContainer ? "saladUpdate1" : "saladUpdate2",
                         [this, which](float) { saladUpdate(which); }, kSaladStep);
            }
            if (gv::Sprite* pourer = gv::Sprite::create("RQSaladContainer.png")) {
                pourer->setRotation(180);
                pourer->setAnchorPoint({0.5f, 1});
                // The pourer is upside down and anchored at its top edge, so its opening is the
                // point being placed. It starts half a picture width left of P and crosses one
                // full width: with w at 60 it goes from P.x - 30 to P.x + 30, rising by 20.
                pourer->setPosition(P.x - w / 2, P.y);
                addChild(pourer, kPourerZ);
                pourer->runAction(gv::Sequence::create(
                    gv::MoveBy::create(kSaladPourSeconds, {w, kSaladPourLift}),
                    gv::CallFuncN::create([this](gv::Node* n) { nodeActionDown(n); })));
            }
            break;
        }
        default:
            if (selected == c) removeFocus();
            else select(c);
            break;
    }
}

// The caller must have checked that the container exists and has room. The count before the
// increment is both the array index and the drawing order, so the third item gets 2 for both and
// lies over the first two.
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
    if (!k || !k->saladBar) {
        unschedule(key);
        return;
    }
    // A step of 100 reaches the limit on the first tick, so the update runs once, cancels itself
    // and sets the bar to exactly 100.
    k->saladBar->setPercentage(k->saladBar->getPercentage() + 100);
    if (k->saladBar->getPercentage() >= 100) {
        unschedule(key);
        k->saladBar->setPercentage(100);
    }
}
