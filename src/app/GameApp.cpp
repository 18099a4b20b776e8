#include "app/GameApp.h"

#include <stdlib.h>

#include "app/HelloWorld.h"
#include "data/PreferenceKeys.h"
#include "gv/Audio.h"
#include "gv/Clock.h"
#include "gv/Director.h"
#include "gv/MenuItemFont.h"
#include "gv/PreferenceStore.h"
#include "gv/Sprite.h"
#include "screens/RQOpeningView.h"

bool GameApp::applicationDidFinishLaunching() {
    gv::Director& director = gv::Director::instance();
    director.setHasView(true);

    // The opening background is the size every screen is laid out in; it is not shown here.
    if (gv::Sprite* design = gv::Sprite::create(kDesignPicture)) director.setDesignResolution(design->getContentSize());
    director.setAnimationInterval(kAnimationInterval);
    gv::MenuItemFont::setPlatePicture(kTextItemPlate);

    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    gv::Audio::instance().setMusicVolume(prefs::musicVolume());
    gv::Audio::instance().setEffectsVolume(prefs::effectVolume());
    // Music and effects are on unless the player turned them off; the file says so for its
    // readers.
    if (prefs::hasMusic()) {
        store.setDefault(prefs::kHasMusic, true);
        gv::Audio::instance().preloadBackgroundMusic(kBackgroundMusic);
        gv::Audio::instance().playBackgroundMusic(kBackgroundMusic, true);
    }
    if (prefs::hasEffect()) store.setDefault(prefs::kHasEffect, true);

    srand48(static_cast<long>(gv::Clock::instance().now()));

    screens_.install();
    const bool firstLaunch = ledger_.open();
    store.flush();

    director.runWithScene(firstLaunch ? HelloWorld::scene() : RQOpeningView::scene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    gv::Director::instance().stopAnimation();
    gv::Audio::instance().pauseBackgroundMusic();
    gv::Audio::instance().pauseAllEffects();
    // A game in the background may be ended without another word: its bookings durable and
    // told, the copy of the cash written.
    ledger_.settle();
    ledger_.writeCashCopy();
}

void GameApp::applicationWillEnterForeground() {
    gv::Director::instance().startAnimation();
    gv::Audio::instance().resumeBackgroundMusic();
    gv::Audio::instance().resumeAllEffects();
}

void GameApp::applicationWillTerminate() { ledger_.close(); }
