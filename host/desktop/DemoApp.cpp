/*
 * Starts the demo scene and pauses or resumes the frame loop together with the audio as the
 * program changes ground.
 */
#include "DemoApp.h"

#include <cstdlib>

#include "DemoLayer.h"
#include "gv/Engine.h"

bool DemoApp::applicationDidFinishLaunching() {
    gv::Director& director = gv::Director::instance();
    director.setDesignResolution({800, 480});
    // Seeds the generator behind lrand48, which DemoLayer draws from on each tap, with the engine
    // clock's time in whole units.
    srand48(static_cast<long>(gv::Clock::instance().now()));
    director.runWithScene(DemoLayer::scene());
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    gv::Director::instance().stopAnimation();
    gv::Audio::instance().pauseBackgroundMusic();
    gv::Audio::instance().pauseAllEffects();
}

void DemoApp::applicationWillEnterForeground() {
    gv::Director::instance().startAnimation();
    gv::Audio::instance().resumeBackgroundMusic();
    gv::Audio::instance().resumeAllEffects();
}
