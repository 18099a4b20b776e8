/*
 * Lays a shaded menu over the floor and turns a press on one of its sprites into an action.
 * Buttons are found by tag alone, in touches and tap targets alike, and each audio switch has two
 * tags of which one is present at a time. onTouchBegan() records the button in pressedTag and
 * onTouchEnded() acts on it. goToHelp shuts both the touches and the tap targets off while the
 * tutorial lies on top.
 */
#include "screens/RQGameMenu.h"

#include "data/PreferenceKeys.h"
#include "floor/RQAdHandler.h"
#include "floor/RQGameView.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Director.h"
#include "gv/Log.h"
#include "gv/Sprite.h"
#include "gv/TapTargets.h"
#include "screens/RQOpeningView.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenKit.h"
#include "stations/StationKit.h"

namespace {

constexpr int kStatusEntered = 7;

// The default covers kEffectOffTag, the one button tag without a case of its own.
const char* pictureOf(int tag) {
    switch (tag) {
        case RQGameMenu::kContinueTag: return "RQGameMenuContinue.png";
        case RQGameMenu::kReplayTag: return "RQGameMenuReplay.png";
        case RQGameMenu::kHomeTag: return "RQGameMenuHome.png";
        case RQGameMenu::kHelpTag: return "RQGameMenuHelp.png";
        case RQGameMenu::kMusicOnTag: return ScreenKit::musicPicture(true);
        case RQGameMenu::kMusicOffTag: return ScreenKit::musicPicture(false);
        case RQGameMenu::kEffectOnTag: return ScreenKit::effectsPicture(true);
        default: return ScreenKit::effectsPicture(false);
    }
}

float contentWidth(const gv::Node* n) { return StationKit::sizeOf(n).width; }
float contentHeight(const gv::Node* n) { return StationKit::sizeOf(n).height; }

}  // namespace

bool RQGameMenu::init(RQGameViewLayer& shift) {
    floor = &shift;
    const gv::Size win = gv::Director::instance().getWinSize();
    // The floor's back key is taken only at the end of init(), so a failure here leaves the floor
    // as it was.
    if (!gv::ColorLayer::init(gv::kBlack, kShadeOpacity, win.width, win.height)) return false;
    goToHelp = false;
    const float H = win.height;

    gv::Sprite* panel = gv::Sprite::create("RQGameMenuBk.png");
    const float wb = contentWidth(panel);
    if (panel) {
        panel->setPosition(wb / 2, H / 2);
        addChild(panel);
    }

    // The buttons stand in two columns: one on the panel's right edge spaced by the continue
    // button's height, one further in spaced by the music button's width.
    gv::Sprite* buttons[kEffectOffTag + 1] = {};
    // The tag tells the present state: kMusicOnTag stands there while music is on, and pressing it
    // turns music off.
    const int musicTag = prefs::hasMusic() ? kMusicOnTag : kMusicOffTag;
    const int effectTag = prefs::hasEffect() ? kEffectOnTag : kEffectOffTag;
    // The array is indexed by tag. Slot 0 and the slots of the two absent audio tags stay null.
    for (int tag : {int(kContinueTag), int(kReplayTag), int(kHomeTag), musicTag, effectTag, int(kHelpTag)})
        buttons[tag] = gv::Sprite::create(pictureOf(tag));
    const float hc = contentHeight(buttons[kContinueTag]);
    const float wm = contentWidth(buttons[musicTag]);
    // With H = 480 and a continue button 60 high, replay stands at 240 + 120 = 360, continue at
    // 240 and home at 120. The inner column is spaced the same way by wm.
    const struct {
        int tag;
        gv::Vec2 at;
    } layout[] = {
        {kContinueTag, {wb, H / 2}},          {kReplayTag, {wb, H / 2 + 2 * hc}},
        {kHomeTag, {wb, H / 2 - 2 * hc}},     {musicTag, {wm, H / 2}},
        {effectTag, {wm, H / 2 - 2 * wm}},    {kHelpTag, {wm, H / 2 + 2 * wm}},
    };
    for (const auto& b : layout) {
        gv::Sprite* button = buttons[b.tag];
        if (!button) continue;
        button->setPosition(b.at);
        addChild(button, 0, b.tag);
    }

    setKeypadEnabled(true);
    // The menu takes the back key while it is up; continue gives it back to the floor.
    floor->setKeypadEnabled(false);
    return true;
}

void RQGameMenu::onEnter() {
    gv::ColorLayer::onEnter();
    registerTargetedTouch(kTouchPriority, true);
    RQAdHandler::callAndroidFunction(kStatusEntered);
}

void RQGameMenu::declareTapTargets(gv::TapTargets& targets) {
    if (goToHelp) return;
    // Runs over every tag from 1 to 8; the absent half of each audio pair has no child and is
    // passed over.
    for (int tag = kContinueTag; tag <= kEffectOffTag; ++tag)
        if (gv::Node* button = getChildByTag(tag)) targets.add(button, button->boundingBox());
}

bool RQGameMenu::onTouchBegan(gv::Touch* touch) {
    // Cleared before the help check, so a touch taken while the tutorial is open ends in
    // onTouchEnded() without effect.
    pressedTag = -1;
    if (goToHelp) return true;
    const gv::Vec2 p = convertToNodeSpace(touch->getLocation());
    for (int tag = kContinueTag; tag <= kEffectOffTag; ++tag) {
        const gv::Node* button = getChildByTag(tag);
        if (button && button->boundingBox().containsPoint(p)) {
            pressedTag = tag;
            break;
        }
    }
    // True even off the buttons, so the menu keeps the touch from what lies below.
    return true;
}

void RQGameMenu::onTouchMoved(gv::Touch*) {}

void RQGameMenu::onTouchEnded(gv::Touch* touch) {
    if (pressedTag == -1) return;
    const gv::Node* button = getChildByTag(pressedTag);
    // A press counts only when it ends on the button it began on.
    if (!button || !button->boundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return;
    gv::Director& director = gv::Director::instance();
    // Done before any button acts, so that replay and home change scenes with the director
    // running.
    director.resume();
    switch (pressedTag) {
        // This may destroy the menu, so no member is to be read after it.
        case kContinueTag: continueShift(); break;
        case kReplayTag: director.replaceScene(RQGameView::scene()); break;
        case kHomeTag: director.replaceScene(RQOpeningView::scene()); break;
        case kHelpTag:
            // Without a host, without its tutorialOverMenu, or when that gives no layer, goToHelp
            // stays false and the menu goes on taking touches. Once true, it holds until
            // setGoToHelp(false).
            if (const ScreenHost* host = ScreenKit::host(); host && host->tutorialOverMenu)
                if (gv::Layer* help = host->tutorialOverMenu()) {
                    goToHelp = true;
                    addChild(help, 0);
                }
            break;
        case kMusicOnTag:
        case kMusicOffTag: {
            // The new state is the opposite of the pressed tag: pressing kMusicOnTag (5) gives on
            // = false, puts button 6 in its place and turns music off.
            const bool on = pressedTag == kMusicOffTag;
            replaceButton(pressedTag, pictureOf(on ? kMusicOnTag : kMusicOffTag), on ? kMusicOnTag : kMusicOffTag);
            ScreenKit::setMusic(on);
            break;
        }
        case kEffectOnTag:
        case kEffectOffTag: {
            const bool on = pressedTag == kEffectOffTag;
            replaceButton(pressedTag, pictureOf(on ? kEffectOnTag : kEffectOffTag), on ? kEffectOnTag : kEffectOffTag);
            ScreenKit::setEffects(on);
            break;
        }
        default: break;
    }
}

void RQGameMenu::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    continueShift();
}

// The floor pointer is copied first because the menu may be destroyed by removeFromParent(). The
// floor gets its back key again only after the menu is gone.
void RQGameMenu::continueShift() {
    RQGameViewLayer* shift = floor;
    removeFromParent();
    shift->gameContinue();
    shift->setKeypadEnabled(true);
}

// The position is read from the old button before it is removed, so the switch stays in its place.
void RQGameMenu::replaceButton(int oldTag, const char* picture, int newTag) {
    gv::Node* old = getChildByTag(oldTag);
    gv::Sprite* button = gv::Sprite::create(picture);
    if (!button) {
        if (old) old->setTag(newTag);  // the old picture stays, the switch keeps working
        return;
    }
    if (old) {
        button->setPosition(old->getPosition());
        old->removeFromParent();
    }
    addChild(button, 0, newTag);
}
