#pragma once
#include "app/GameScreens.h"
#include "data/Ledger.h"
#include "gv/Application.h"

// The game's application object: launch, background and foreground, the end of the run, and
// the store's books (its ledger). The run's GameSession creates exactly one at launch.
class GameApp : public gv::Application {
public:
    static constexpr const char* kDesignPicture = "RQOpeningViewBk.png";  // fixes the design space
    static constexpr const char* kTextItemPlate = "RQTextItemPlate.png";  // behind every text item
    static constexpr const char* kBackgroundMusic = "bkMusic.mp3";
    static constexpr double kAnimationInterval = 1.0 / 60.0;

    const char* className() const { return "GameApp"; }

    // Sets up the design space, frame rate, the text items' plate, audio, seed, the store's
    // books and the screens' ways up, then runs the intro on the very first launch and the
    // opening view on every other.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;   // stops the frame loop and the audio
    void applicationWillEnterForeground() override;  // starts both again
    // Bookings still waiting are written, or kept beside the books, and the books closed
    // (which also folds the write-ahead log back into User.db).
    void applicationWillTerminate() override;

    // The game's books; the game reaches them as Ledger::current().
    Ledger& ledger() { return ledger_; }

private:
    Ledger ledger_;
    GameScreens screens_;
};
