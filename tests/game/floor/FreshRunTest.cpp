// What the game keeps for a run beside the engine's services starts again from its default in
// the next run, as in a new process.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TestEnv.h"
#include "data/DBHandler.h"
#include "data/Ledger.h"
#include "floor/RQGameViewLayer.h"

namespace {

TEST(FreshRun, WhatTheGameKeptForTheLastRunIsBackToItsDefault) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> isDefault;
    };
    const std::vector<Case> cases = {
        {"the mode of the next shift", [] { RQGameViewLayer::setMode(1); },
         [] { return RQGameViewLayer::getMode() == 0; }},
        {"the difficulty of the next shift", [] { RQGameViewLayer::setType(2); },
         [] { return RQGameViewLayer::getType() == 0; }},
        {"the books' log synced behind", [] { DBHandler::setLogSyncedBehind(true); },
         [] {
             Ledger ledger;
             ledger.open();
             return !ledger.store().logSyncedBehind();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gvtest::TestEnv env;
        c.change();
        env.newRun(gvtest::localTimeOf(2026, 3, 11));
        EXPECT_TRUE(c.isDefault());
    }
}

}  // namespace
