#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gv/Application.h"
#include "gv/AudioBackend.h"
#include "gv/EngineContext.h"
#include "gv/FolderLock.h"
#include "gv/FontRasterizer.h"
#include "gv/HostBridge.h"
#include "gv/ImageDecoder.h"

// One run of the game, started alike by every host (the runner, the window, the page, the
// phone's library): the host says what differs and keeps its entry points and its platform
// work; the session does the rest, in this order.
//   Made: the run's engine (the run begins), its folders, the data folder's lock (one running
//   game per folder, gv::FolderLock: taken before anything in it is read, made or removed, let
//   go only after the run has ended), its picture decoder and font rasterizer, how the books
//   sync. A session that could not take the lock touched nothing in the folder and does
//   nothing: the host tells the player refusal() its own way and ends.
//   launch(): the stored preferences (unless read already; reading them names this run as the
//   folder's holder, and first finishes or undoes an import of books a kill interrupted),
//   the audio backend, the host's answer to the game's static calls, the
//   game started on the surface (its application made and run, which seeds lrand48 from the
//   clock). A seed of the host's own and the first
//   frames come after it (ScriptSession's launch, the window's).
//   end(): the run is closing: the application keeps what must be kept (the game writes its
//   books) and the preferences are written.
// The run ends when the session is destroyed.
class GameSession {
public:
    struct Setup {
        std::string resourceDir;
        std::string overrideDir;  // empty for none
        std::string writableDir;  // created when missing
        bool someScalesOnly = false;  // the resource folder holds the art of some scales only (Files)
        std::unique_ptr<gv::ImageDecoder> imageDecoder;
        std::unique_ptr<gv::FontRasterizer> fontRasterizer;
        // A booking's sync runs beside the frame loop (DBHandler::setLogSyncedBehind).
        bool logSyncedBehind = false;
        // What launch starts: the game's application (GameApp) unless another is given.
        std::function<std::unique_ptr<gv::Application>()> application;
    };
    struct Launch {
        int width = 800;  // the host surface, in pixels
        int height = 480;
        std::unique_ptr<gv::AudioBackend> audio;  // nullptr: silent, every call recorded
        // Without one the run's bridge answers as it already does (in a fresh run: nothing
        // answers, every code is recorded).
        gv::HostBridge::StaticIntCall hostCall;
    };

    explicit GameSession(Setup setup);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    enum class Refusal {
        None,
        OpenElsewhere,   // another copy of the game plays on this data folder
        FolderUnusable,  // the folder cannot be locked (read-only, no room for the lock file)
    };
    Refusal refused() const;
    // Why, in plain words for the player; empty when the run goes ahead.
    std::string refusal() const;

    // The preferences stored in the writable folder. A host that reads them before it opens
    // its surface calls this first, so what they say comes before what the surface says.
    void readPreferences();
    void launch(Launch launch);
    bool launched() const { return launched_; }
    // The surface was made again (the phone's): every picture is uploaded again and the game
    // is told it is back ("event_come_to_foreground").
    void surfaceRecreated();
    void enterBackground();
    void enterForeground();
    // Nothing before launch.
    void end();

private:
    // Declared first, so it is let go last: after the run (and its books) ended.
    std::unique_ptr<gv::FolderLock> folderLock_;
    gv::EngineContext engine_;
    std::function<std::unique_ptr<gv::Application>()> makeApplication_;
    bool preferencesRead_ = false;
    bool launched_ = false;
};
