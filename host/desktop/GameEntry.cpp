/*
 * Binds the host's four callbacks to the app's functions or to the demo scene, whose shutdown just
 * flushes the preferences.
 */
#include "GameEntry.h"

#include "DemoLayer.h"
#include "app/AppEntry.h"
#include "gv/PreferenceStore.h"

GameEntry GameEntry::game() {
    return {app::rendererStartup, app::enterBackground, app::enterForeground, app::shutdown};
}

GameEntry GameEntry::demo() {
    return {DemoLayer::launch, DemoLayer::enterBackground, DemoLayer::enterForeground,
            [] { gv::PreferenceStore::instance().flush(); }};
}
