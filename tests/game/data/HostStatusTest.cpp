// The status codes the host's Java side hears.
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "floor/RQAdHandler.h"

namespace {

TEST(HostStatusTest, CallsTheHostsStaticMethodOnceWithTheCode) {
    gvtest::TestEnv env;
    std::vector<std::string> calls;
    gv::HostBridge::instance().setStaticIntCall(
        [&](const std::string& cls, const std::string& method, const std::string& signature, int arg) {
            calls.push_back(cls + "." + method + signature + " " + std::to_string(arg));
            return true;
        });
    // Zero must reach the host like any other code, not be dropped as nothing to report.
    RQAdHandler::callAndroidFunction(7);
    RQAdHandler::callAndroidFunction(0);
    // Whole vectors are compared, so a doubled or reordered call fails too; (I)V is JNI for one
    // int in, void out.
    EXPECT_EQ(calls, (std::vector<std::string>{"com/Corvellum/Grillvane/Grillvane.callBackPlayerStatus(I)V 7",
                                               "com/Corvellum/Grillvane/Grillvane.callBackPlayerStatus(I)V 0"}));
    EXPECT_EQ(gv::HostBridge::instance().takeRecorded(), (std::vector<int>{7, 0}));
    // The bridge is shared and the lambda refers to the local calls, so it is removed before that
    // vector dies.
    gv::HostBridge::instance().setStaticIntCall(nullptr);
}

}  // namespace
