#pragma once
// What a host (the desktop runner, the window, the JNI bridge) calls into the game.

namespace app {
// The renderer start-up: on the first call (the director has no view yet) gives the view the
// surface size, creates the one GameApp and runs it (which launches the game); on later calls
// (a recreated surface) only restores rendering resources and posts
// "event_come_to_foreground".
void rendererStartup(int width, int height);
// The host's lifecycle, forwarded to the application object (no-ops before start-up).
void enterBackground();
void enterForeground();
// The host is closing: the preferences are written and the books closed (which also folds
// the write-ahead log back into User.db).
void shutdown();
}  // namespace app
