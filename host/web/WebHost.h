#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "ScriptSession.h"
#include "app/GameSession.h"
#include "gv/Director.h"
#include "gv/DrawList.h"
#include "gv/HostBridge.h"
#include "gv/Touch.h"

namespace gv {
class BrowserImageDecoder;
class Gles2Renderer;
}

namespace web {

// The game in the page. page.js owns the browser side (canvas, events, sound, IndexedDB) and
// calls in here; this class owns the game side: start-up, the fixed-step frame loop, touches,
// the back key, the lifecycle, and in automation the runner's language (through a
// ScriptSession, as the headless runner does).
//
// Design space is the runner's 800 x 480; page.js hands touches in design points and keeps
// the canvas at 5:3, so the renderer's exact fit never distorts. The canvas's pixels are the
// Director's output: the pictures come from the art of the scale that fits them, the text is
// rasterised for them.
class WebHost : private ScriptSession::Host {
public:
    static constexpr int kDesignWidth = 800;
    static constexpr int kDesignHeight = 480;
    static constexpr int kMaxCatchUpFrames = 5;  // after a stall the rest of the lost time is dropped
    static constexpr const char* kResourceDir = "/res";
    static constexpr const char* kFontDir = "/fonts/";
    static constexpr const char* kBooksDir = "/books";
    static constexpr const char* kCanvas = "#canvas";
    static constexpr int kShareStatus = 10;  // the status code the game sends for "Share"
    static constexpr int kLeavingStatus = 0;  // ... and for the player leaving the game
    // The screen on show as page.js is told of it (Module.gvScreen) whenever it changes: what
    // it lays over the game depends on it (notes on the opening view, never during a shift).
    enum class Screen { Other = 0, Opening = 1, OpeningWithSheet = 2, Shift = 3 };
    // What every line is answered with once another tab plays the books.
    static constexpr const char* kPlayingElsewhere = "the game is playing in another tab";

    static WebHost& instance();

    // Services, the WebGL renderer on the canvas.
    bool start(bool automation, bool storageKept, int width, int height);
    // In play the game launches now (its books opened, on a first launch made, its first
    // screen built), called by page.js in a task after start's, so that neither holds the
    // page long; in automation it launches with the first command that needs it, as in the
    // runner.
    void launchGame();
    // One requestAnimationFrame: turns real time into whole frames and draws when the frame
    // differs from the one on show. Returns the milliseconds spent in tick and draw.
    double frame(double nowMs);
    void resize(int width, int height);
    // The scale of the art the canvas is drawn from now (Director::getArtScale).
    int artScale() const;
    // Files of a package of pictures of `scale` are in; `whole`: every picture of that scale.
    // Pictures drawn meanwhile from another scale's file take their own at the next draw.
    void artArrived(int scale, bool whole);
    void contextLost();
    void touch(gv::TouchPhase phase, int id, float x, float y);
    void back();
    // Keys and a controller, in play (a script gives its own `key` and `pad` lines).
    bool key(const std::string& name, bool shift, bool repeat);
    bool pad(const std::string& button);
    void padStick(float x, float y);
    void lifecycle(bool background);
    // The page is going away or hidden: the preferences are written now.
    void flushPreferences();
    // Another tab takes the books over: the run ends as at a `quit` (the books written and
    // closed, the preferences written) and from then on the game runs no frame, takes no
    // touch and refuses every line: this page touches the books no more.
    void stepBack();

    // One line of the runner's language; empty, or the error (with its line number) that the
    // runner would print. Nothing of a failing line is applied. A `dump` line is answered
    // with the dump (answer()); after `quit` every line is refused.
    std::string command(const std::string& line);
    // What the last command answered: its dump line for `dump`, else empty.
    const std::string& answer() const { return answer_; }
    // Frames put on the canvas so far (a frame equal to the one on show is not).
    unsigned long framesDrawn() const { return framesDrawn_; }
    // The canvas was last drawn while the browser was still decoding some of its pictures.
    bool canvasWaiting() const { return canvasWaiting_; }
    // Draws the canvas again if it is not whole; true when pictures are still coming.
    bool redraw();
    // The last screenshot was drawn while the browser was still decoding some of its pictures
    // (they are coming): page.js waits for them, then has it drawn and written again.
    bool screenshotWaiting() const { return waitingShot_.has_value(); }
    // Draws and writes it again; true when pictures are still coming.
    bool screenshotAgain();
    // A books file the player chose (page.js wrote it at `path` in the page's own files, named
    // `name` on the player's side): offered to the opening view; the file is removed after.
    void offerBooks(const std::string& path, const std::string& name);

private:
    void launch() override;
    void enterBackground() override;
    void enterForeground() override;
    void dump(const std::string& line) override { answer_ = line; }
    void checkScreenshot(const Command& command) override;
    void screenshot(const Command& command) override;
    void quit() override;
    // Walks the scene and puts it on the canvas unless it is the frame on show.
    void draw();
    // What answers the game's static calls: "Share" only.
    gv::HostBridge::StaticIntCall hostCall();
    // "Share": the screen goes to page.js, which offers the browser's share sheet or downloads it.
    void share();
    // Export: the books as a books file go to page.js, which downloads them.
    void exportBooks();
    // Import: page.js opens the browser's file chooser, within the tap's gesture.
    void chooseBooks();
    // The screen drawn at `scale` times the design size into a framebuffer of its own, as PNG
    // bytes (empty when it could not be drawn). With `artOfScale` the Director's output is that
    // size meanwhile (that scale's art, text rasterised for it), as the runner draws a
    // screenshot; else the pictures stay those the canvas is drawn from.
    std::vector<unsigned char> screenPng(int scale, bool artOfScale);
    // The drawing of screenPng, its pixels (GL's rows, bottom first) read into `pixels` unless
    // it is nullptr.
    void drawOffscreen(int scale, bool artOfScale, std::vector<unsigned char>* pixels);
    // The canvas's size as the renderer, the draw lists and the Director's output see it.
    void setCanvasSize(int width, int height);
    // The opening view (with its balance sheet shown and no chart over it, or not), a shift's
    // floor, or another screen.
    static Screen screenOnShow();
    void tellScreen();
    // The colours of the bands beside the canvas (the page's background), told to page.js
    // (Module.gvBands) whenever the frame's backdrop gives others.
    void tellBands(const gv::EdgeColours& bands);

    std::unique_ptr<GameSession> game_;  // the page's run, from start() on
    std::unique_ptr<gv::Gles2Renderer> renderer_;
    gv::BrowserImageDecoder* decoder_ = nullptr;  // the run's, installed by start()
    std::optional<Command> waitingShot_;          // drawn before every picture was decoded
    bool canvasWaiting_ = false;                  // the same of the canvas
    bool automation_ = false, storageKept_ = true;
    bool steppedBack_ = false;  // another tab plays the books
    Screen toldScreen_ = Screen::Other;
    gv::EdgeColours toldBands_;
    bool needsWalk_ = true;   // a frame ran (or the canvas changed) since the last walk
    bool canvasStale_ = true; // the canvas no longer holds the frame on show
    gv::DrawList shown_{{kDesignWidth, kDesignHeight}}, next_{{kDesignWidth, kDesignHeight}};
    unsigned long framesDrawn_ = 0;
    int canvasWidth_ = kDesignWidth, canvasHeight_ = kDesignHeight;
    bool artIn_[gv::Director::kMaxArtScale + 1] = {};  // every picture of that scale is on the page
    std::string answer_;
    double lastMs_ = -1, pendingSeconds_ = 0;
    ScriptSession session_{*this};
};

}  // namespace web
