/*
 * Checks that an application is reachable only while the engine run that owns it lasts, and that
 * run() launches it and returns the launch result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "gv/Application.h"
#include "gv/EngineContext.h"

namespace {

class ProbeApp : public gv::Application {
public:
    bool launched = false;
    // Assigns and returns in one step, so run() has a true result to pass on.
    bool applicationDidFinishLaunching() override { return launched = true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

TEST(Application, TheRunsOneInstanceLaunchesThroughRun) {
    std::optional<gv::EngineContext> engine{std::in_place};
    EXPECT_EQ(gv::Application::sharedApplication(), nullptr);
    auto& app = static_cast<ProbeApp&>(engine->setApplication(std::make_unique<ProbeApp>()));
    EXPECT_EQ(gv::Application::sharedApplication(), &app);
    EXPECT_TRUE(app.run());
    EXPECT_TRUE(app.launched);
    engine.reset();
    engine.emplace();
    EXPECT_EQ(gv::Application::sharedApplication(), nullptr);
}
