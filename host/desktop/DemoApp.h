#pragma once
#include "gv/Application.h"

// What `grillvane --demo` runs instead of the game: the engine's demo scene (DemoLayer) on the
// runner's design space, with the game's own answers to the background and the foreground.
class DemoApp : public gv::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;   // stops the frame loop and the audio
    void applicationWillEnterForeground() override;  // starts both again
};
