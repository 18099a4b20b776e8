#include "GameEntry.h"

#include "DemoLayer.h"
#include "app/AppEntry.h"

GameEntry GameEntry::game() { return {app::rendererStartup, app::enterBackground, app::enterForeground}; }

GameEntry GameEntry::demo() {
    return {DemoLayer::launch, DemoLayer::enterBackground, DemoLayer::enterForeground};
}
