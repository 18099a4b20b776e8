/*
 * Builds the settings page from a background, a return button, two captioned switches and a button
 * to the second page, then answers taps on them. The children are made once in init; after that a
 * tap on a switch reads the stored preference, flips it, changes the picture of the tapped item
 * and hands the new value to ScreenKit. The page keeps no copy of either setting, so the
 * preferences alone decide what it shows. Leaving it in either direction replaces the whole scene.
 */
#include "screens/RQGameSettingView.h"

#include "data/PreferenceKeys.h"
#include "floor/RQAdHandler.h"
#include "gv/Director.h"
#include "gv/Label.h"
#include "gv/Log.h"
#include "gv/Menu.h"
#include "gv/Sprite.h"
#include "screens/RQGameSettingViewMore.h"
#include "screens/RQOpeningView.h"
#include "screens/ScreenKit.h"

namespace {

constexpr int kStatusEntered = 2;
constexpr float kCaptionFontSize = 60;
constexpr float kCaptionShiftX = -20;
constexpr float kCaptionGap = 20;      // half the space between the two captions
constexpr float kMusicDrop = 50;       // the music row sits this much lower
constexpr float kSwitchGap = 10;       // between a caption and its switch

}  // namespace

gv::Scene* RQGameSettingView::scene() { return ScreenKit::sceneWith(RQGameSettingView::create()); }

bool RQGameSettingView::init() {
    if (!gv::Layer::init()) return false;
    ScreenKit::addCentredBackground(this, ScreenKit::kChoosingBackground);
    createGameSettingViewReturnMenu();
    createGameSettingViewMenu();
    createGameSettingViewMoreMenu();
    // Lets the back key reach keyBackClicked.
    setKeypadEnabled(true);
    return true;
}

void RQGameSettingView::onEnter() {
    gv::Layer::onEnter();
    RQAdHandler::callAndroidFunction(kStatusEntered);
}

void RQGameSettingView::createGameSettingViewReturnMenu() {
    ScreenKit::addReturnMenu(this, [this](gv::MenuItem* sender) { returnCallback(sender); });
}

void RQGameSettingView::createGameSettingViewMenu() {
    const gv::Size win = gv::Director::instance().getWinSize();
    // The caption's own height spreads the pair away from the middle of the window. With a window
    // 480 high and captions 70 high, the upper one stands at 240 + 70 + 20 - 50 = 280 and the
    // lower one at 240 - 70 - 20 = 150.
    auto caption = [&](const char* text, bool upper) -> gv::Label* {
        gv::Label* label = gv::Label::create(text, ScreenKit::kCaptionFont, kCaptionFontSize);
        if (!label) return nullptr;
        const float h = label->getContentSize().height;
        const float y = upper ? win.height / 2 + h + kCaptionGap - kMusicDrop : win.height / 2 - h - kCaptionGap;
        label->setPosition(win.width / 2 + kCaptionShiftX, y);
        addChild(label);
        label->setColor(gv::kBlack);
        return label;
    };
    gv::Label* musicCaption = caption("Music", true);
    gv::Label* effectCaption = caption("Effect", false);

    switchMenu = gv::Menu::create();
    // Without a menu the captions stay up with no switches beside them, and getSwitchMenu()
    // returns null.
    if (!switchMenu) return;
    auto addSwitch = [&](gv::Label* beside, const char* picture, int tag) {
        gv::MenuItemImage* item =
            gv::MenuItemImage::create(picture, picture, [this](gv::MenuItem* sender) { menuCallback(sender); });
        if (!item) return;
        // Half of each width plus the gap puts the switch's left edge just right of the caption's
        // end. If the caption could not be made, the switch is still added but not placed.
        if (beside)
            item->setPosition(beside->getPositionX() + beside->getContentSize().width / 2 +
                                  item->getContentSize().width / 2 + kSwitchGap,
                              beside->getPositionY());
        switchMenu->addChild(item, 0, tag);
    };
    addSwitch(musicCaption, ScreenKit::musicPicture(prefs::hasMusic()), kMusicTag);
    addSwitch(effectCaption, ScreenKit::effectsPicture(prefs::hasEffect()), kEffectTag);
    // With the menu at the origin its items share the layer's coordinates, which addSwitch relies
    // on when it places them by the captions.
    switchMenu->setPosition(0, 0);
    addChild(switchMenu);
}

void RQGameSettingView::createGameSettingViewMoreMenu() {
    gv::Menu* menu = gv::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    addChild(menu);
    gv::MenuItemImage* more =
        gv::MenuItemImage::create(kMorePicture, kMorePicture, [this](gv::MenuItem* sender) { moreCallback(sender); });
    if (!more) return;
    const gv::Size win = gv::Director::instance().getWinSize();
    const gv::Size size = more->getContentSize();
    more->setPosition(win.width - size.width / 2 - ScreenKit::kReturnMargin, size.height / 2 + ScreenKit::kReturnMargin);
    menu->addChild(more, 0, kMoreTag);
}

void RQGameSettingView::moreCallback(gv::MenuItem*) {
    gv::Director::instance().replaceScene(RQGameSettingViewMore::scene());
}

// The sender is not used, so the back key can pass null.
void RQGameSettingView::returnCallback(gv::MenuItem*) {
    gv::Director::instance().replaceScene(RQOpeningView::scene());
}

void RQGameSettingView::menuCallback(gv::MenuItem* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kMusicTag: {
            // Worked out once, before anything is stored, so the picture and the stored value
            // agree. Negating the preference again after setMusic would give the old state back.
            const bool on = !prefs::hasMusic();
            ScreenKit::showSwitchPicture(sender, ScreenKit::musicPicture(on));
            ScreenKit::setMusic(on);
            break;
        }
        case kEffectTag: {
            const bool on = !prefs::hasEffect();
            ScreenKit::showSwitchPicture(sender, ScreenKit::effectsPicture(on));
            ScreenKit::setEffects(on);
            break;
        }
        default: break;
    }
}

void RQGameSettingView::keyBackClicked() {
    gv::log("Android- KeyBackClicked!");
    returnCallback(nullptr);
}
