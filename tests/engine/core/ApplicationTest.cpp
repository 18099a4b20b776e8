#include <gtest/gtest.h>

#include "gv/Application.h"

namespace {

class ProbeApp : public gv::Application {
public:
    bool launched = false;
    bool applicationDidFinishLaunching() override { return launched = true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

TEST(Application, TheOneInstanceLaunchesThroughRun) {
    EXPECT_EQ(gv::Application::sharedApplication(), nullptr);
    {
        ProbeApp app;
        EXPECT_EQ(gv::Application::sharedApplication(), &app);
        EXPECT_TRUE(app.run());
        EXPECT_TRUE(app.launched);
    }
    EXPECT_EQ(gv::Application::sharedApplication(), nullptr);
}
