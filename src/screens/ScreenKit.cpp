/*
 * Gives the screens their shared parts and applies the player's sound and cue settings. Each
 * setter writes to the preference store and flushes it first, and only then changes what is heard,
 * so the stored value is already up to date when the audio follows. The host pointer lives in the
 * current engine context's run state, so it belongs to that run and not to the whole process.
 */
#include "screens/ScreenKit.h"

#include <algorithm>

#include "data/PreferenceKeys.h"
#include "gv/Audio.h"
#include "gv/Director.h"
#include "gv/EngineContext.h"
#include "gv/PreferenceStore.h"
#include "gv/Sprite.h"
#include "gv/SpriteFrame.h"

namespace {

struct ScreensRun : gv::EngineContext::RunState {
    // Borrowed, not owned: it stays null until setHost is called, so callers of host() must test
    // for null.
    const ScreenHost* host = nullptr;
};

ScreensRun& screensRun() { return gv::EngineContext::current().runState<ScreensRun>(); }

}  // namespace

gv::Scene* ScreenKit::sceneWith(gv::Layer* layer) {
    gv::Scene* scene = gv::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

void ScreenKit::addCentredBackground(gv::Layer* layer, const char* picture) {
    const gv::Size win = gv::Director::instance().getWinSize();
    if (gv::Sprite* background = gv::Sprite::create(picture)) {
        background->setPosition(win.width / 2, win.height / 2);
        layer->addChild(background);
    }
}

void ScreenKit::addReturnMenu(gv::Layer* layer, gv::MenuCallback action) {
    gv::Menu* menu = gv::Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    layer->addChild(menu);
    gv::MenuItemImage* back = gv::MenuItemImage::create("RQBack.png", "RQBack.png", std::move(action));
    if (!back) return;
    const gv::Size size = back->getContentSize();
    // Half the picture plus the margin places its centre: an 80 by 60 picture goes to (60, 50),
    // which leaves its lower-left corner at (20, 20).
    back->setPosition(size.width / 2 + kReturnMargin, size.height / 2 + kReturnMargin);
    menu->addChild(back);
}

void ScreenKit::showSwitchPicture(gv::MenuItem* sender, const char* picture) {
    // The cast gives null both for a null sender and for an item without pictures, so either is
    // left alone.
    auto* item = dynamic_cast<gv::MenuItemImage*>(sender);
    if (!item) return;
    // Both faces change, or the old picture would show again while the item is pressed. A picture
    // that cannot be loaded leaves the face as it was.
    for (gv::Sprite* face : {item->getNormalImage(), item->getSelectedImage()})
        if (face)
            if (gv::SpriteFrame* frame = gv::SpriteFrame::createWithFile(picture)) face->setDisplayFrame(frame);
}

void ScreenKit::setMusic(bool on) {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    store.setBool(prefs::kHasMusic, on);
    store.flush();
    gv::Audio& audio = gv::Audio::instance();
    if (!on) {
        audio.stopBackgroundMusic();
        return;
    }
    audio.preloadBackgroundMusic(kBackgroundMusic);
    // The last argument makes the music loop.
    audio.playBackgroundMusic(kBackgroundMusic, true);
}

void ScreenKit::setEffects(bool on) {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    store.setBool(prefs::kHasEffect, on);
    store.flush();
    // Switching off cuts the effects still sounding; switching on plays nothing by itself.
    if (!on) gv::Audio::instance().stopAllEffects();
}

void ScreenKit::setMusicVolume(int percent) {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    // Out-of-range values are pulled to the nearest end before storing: -5 is kept as 0.
    store.setInt(prefs::kMusicVolume, std::clamp(percent, 0, prefs::kVolumeMax));
    store.flush();
    // The volume is taken back through prefs rather than from the argument, so the audio gets the
    // limited value.
    gv::Audio::instance().setMusicVolume(prefs::musicVolume());
}

void ScreenKit::setEffectVolume(int percent) {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    store.setInt(prefs::kEffectVolume, std::clamp(percent, 0, prefs::kVolumeMax));
    store.flush();
    gv::Audio::instance().setEffectsVolume(prefs::effectVolume());
}

void ScreenKit::setClearCues(bool on) {
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    store.setBool(prefs::kClearCues, on);
    store.flush();
}

void ScreenKit::setHost(const ScreenHost* host) { screensRun().host = host; }
const ScreenHost* ScreenKit::host() { return screensRun().host; }

std::string ScreenKit::dayText(const LedgerDate& day, bool withYear) {
    static constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The range test guards the array index: month 3 reads entry 2, "Mar", while month 13 gives
    // "?" and the text "5 ?" for day 5.
    const char* month = day.month >= 1 && day.month <= 12 ? kMonthNames[day.month - 1] : "?";
    std::string text = std::to_string(day.day) + " " + month;
    if (withYear) text += " " + std::to_string(day.year);
    return text;
}
