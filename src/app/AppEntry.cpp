#include "app/AppEntry.h"

#include <memory>

#include "app/GameApp.h"
#include "gv/PreferenceStore.h"
#include "gv/Director.h"
#include "gv/EngineContext.h"
#include "gv/NotificationCenter.h"
#include "gv/Renderer.h"

namespace {

GameApp* game() { return static_cast<GameApp*>(gv::EngineContext::current().application()); }

}  // namespace

namespace app {

void rendererStartup(int width, int height) {
    gv::Director& director = gv::Director::instance();
    if (!director.hasView()) {
        director.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
        director.setHasView(true);
        // A new run starts the game with a new application object, the run's own.
        gv::EngineContext::current().setApplication(std::make_unique<GameApp>()).run();
        return;
    }
    // The surface was recreated: our renderer keeps no state of its own besides the textures,
    // so uploading those again is the whole restore.
    gv::TextureCache::instance().reloadAllTextures();
    gv::NotificationCenter::instance().postNotification("event_come_to_foreground");
}

void enterBackground() {
    if (gv::Application* application = gv::Application::sharedApplication())
        application->applicationDidEnterBackground();
}

void enterForeground() {
    if (gv::Application* application = gv::Application::sharedApplication())
        application->applicationWillEnterForeground();
}

void shutdown() {
    // Bookings still waiting for the books are written, or kept beside them, before the copy
    // of the cash goes out with the other preferences.
    if (GameApp* app = game()) app->ledger().close();
    gv::PreferenceStore::instance().flush();
}

}  // namespace app
