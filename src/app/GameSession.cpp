#include "app/GameSession.h"

#include "app/GameApp.h"
#include "data/BooksReplace.h"
#include "data/DBHandler.h"
#include "gv/Backends.h"
#include "gv/Engine.h"
#include "gv/TextureCache.h"

GameSession::GameSession(Setup setup) : makeApplication_(std::move(setup.application)) {
    gv::Files& files = gv::Files::instance();
    files.setResourceDir(setup.resourceDir);
    files.setOverrideDir(setup.overrideDir);
    files.setSomeScalesOnly(setup.someScalesOnly);
    files.setWritableDir(setup.writableDir);
    folderLock_ = std::make_unique<gv::FolderLock>(files.getWritablePath());
    gv::Backends::setImageDecoder(std::move(setup.imageDecoder));
    gv::Backends::setFontRasterizer(std::move(setup.fontRasterizer));
    DBHandler::setLogSyncedBehind(setup.logSyncedBehind);
    if (!makeApplication_) makeApplication_ = [] { return std::make_unique<GameApp>(); };
}

GameSession::Refusal GameSession::refused() const {
    switch (folderLock_->state()) {
    case gv::FolderLock::State::Held: return Refusal::None;
    case gv::FolderLock::State::HeldElsewhere: return Refusal::OpenElsewhere;
    case gv::FolderLock::State::Unusable: break;
    }
    return Refusal::FolderUnusable;
}

std::string GameSession::refusal() const {
    std::string folder = gv::Files::instance().getWritablePath();
    if (folder.size() > 1) folder.pop_back();  // its '/'
    switch (refused()) {
    case Refusal::None: return {};
    case Refusal::OpenElsewhere: {
        std::string holder;
        if (folderLock_->holderPid() > 0) {
            holder = " (process " + std::to_string(folderLock_->holderPid());
            if (!folderLock_->holderName().empty()) holder += ", " + folderLock_->holderName();
            holder += ")";
        }
        return "the books in " + folder + " are open in another copy of the game" + holder +
               ": play there, or close it and start again";
    }
    case Refusal::FolderUnusable: break;
    }
    return "cannot use the data folder " + folder + ": " + folderLock_->error();
}

void GameSession::readPreferences() {
    if (refused() != Refusal::None) return;
    // The first use of the folder: from now on a second copy can name this one.
    folderLock_->nameHolder();
    // Books a killed run was taking in from a books file are put in place, or left as they
    // were, before anything of them is read.
    const std::string finished = BooksReplace::finishInterrupted(gv::Files::instance().getWritablePath());
    if (!finished.empty()) gv::log("%s", finished.c_str());
    gv::PreferenceStore::instance().load();
    preferencesRead_ = true;
}

void GameSession::launch(Launch launch) {
    if (refused() != Refusal::None) return;
    if (!preferencesRead_) readPreferences();
    gv::Audio::instance().setBackend(std::move(launch.audio));
    if (launch.hostCall) gv::HostBridge::instance().setStaticIntCall(std::move(launch.hostCall));
    gv::Director& director = gv::Director::instance();
    director.setFrameSize({static_cast<float>(launch.width), static_cast<float>(launch.height)});
    director.setHasView(true);
    engine_.setApplication(makeApplication_()).run();
    launched_ = true;
}

void GameSession::surfaceRecreated() {
    // Our renderers keep no state of their own besides the pictures' uploads, so uploading
    // those again is the whole restore.
    gv::TextureCache::instance().reloadAllTextures();
    gv::NotificationCenter::instance().postNotification("event_come_to_foreground");
}

void GameSession::enterBackground() {
    if (gv::Application* application = engine_.application()) application->applicationDidEnterBackground();
}

void GameSession::enterForeground() {
    if (gv::Application* application = engine_.application()) application->applicationWillEnterForeground();
}

void GameSession::end() {
    if (!launched_) return;
    // Bookings still waiting for the books are written, or kept beside them, before the copy
    // of the cash goes out with the other preferences.
    if (gv::Application* application = engine_.application()) application->applicationWillTerminate();
    gv::PreferenceStore::instance().flush();
}
