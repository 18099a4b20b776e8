#pragma once
// A test of the game's own classes on the headless engine: the test's own ledger opens the
// store's books as launch opens them, on the test's own data folder, and the floor and the
// screens reach the menus, sheets and screens above them as in the game. Everything the game
// keeps for a run (the director's scenes, the floor's mode and difficulty) ends with the
// test's run.
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "app/GameScreens.h"
#include "data/DBHandler.h"
#include "data/Ledger.h"
#include "floor/RQGameViewLayer.h"
#include "gv/Director.h"
#include "gv/PreferenceStore.h"

namespace gvtest {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        screens.install();
        ledger.open();
        gv::PreferenceStore::instance().flush();
    }

    TestEnv env;
    Ledger ledger;
    GameScreens screens;
};

}  // namespace gvtest
