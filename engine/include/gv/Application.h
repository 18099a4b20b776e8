#pragma once

namespace gv {

// The game's application object derives from this. The host creates exactly one for its run
// and gives it to the run's EngineContext, then calls run(), which calls
// applicationDidFinishLaunching(); the lifecycle calls come from the host.
class Application {
public:
    virtual ~Application() = default;
    static Application* sharedApplication();  // the run's (EngineContext::setApplication), or nullptr

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The run is closing: what must outlive it is written now.
    virtual void applicationWillTerminate() {}

    // Starts the application: returns what applicationDidFinishLaunching returned.
    bool run();
};

}  // namespace gv
