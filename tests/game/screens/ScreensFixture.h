#pragma once
// Screens on the headless engine, with the store's books opened as launch opens them on a
// chosen first day, and helpers to live through later days.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "app/GameScreens.h"
#include "data/DBHandler.h"
#include "data/Ledger.h"
#include "gv/Engine.h"

namespace screenstest {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { screens.install(); }
    // The store's first launch on this day: its ledger row, its opening row, 5000 cash.
    void openStore(int year, int month, int day) {
        setDay(year, month, day);
        ledger.open();  // as launch does, on this test's data folder
        gv::PreferenceStore::instance().flush();
    }
    // Closes and deletes User.db, so a table of cases can open a new store each time.
    void forgetStore() {
        ledger.closeStore();
        for (const char* file : {"/User.db", "/User.db-wal", "/User.db-shm"})
            std::filesystem::remove(env.dataDir + file);
    }
    // A later launch on this day, booking `money` into it (launch rolls the ledger first).
    void playOn(int year, int month, int day, int money) {
        setDay(year, month, day);
        ledger.rollForToday();
        if (money != 0) ledger.book(money);
    }
    void setDay(int year, int month, int day) {
        gv::Clock::instance().setNow(gvtest::localTimeOf(year, month, day));
    }

    // Runs a new scene and hands back its first layer as T (nullptr when it is not one).
    template <class T>
    T* show(gv::Scene* scene) {
        env.run(scene);
        return firstLayer<T>();
    }
    template <class T>
    T* firstLayer() const {
        gv::Scene* s = env.scene();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(s->getChildren().front());
    }
    std::string sceneClass() const {
        gv::Scene* s = env.scene();
        return s && !s->getChildren().empty() ? s->getChildren().front()->className() : "";
    }

    // Texts of the labels directly under `parent`, in draw order.
    static std::vector<std::string> labelTexts(const gv::Node* parent) {
        std::vector<std::string> texts;
        for (const gv::Node* n : parent->getChildren())
            if (auto* label = dynamic_cast<const gv::Label*>(n)) texts.push_back(label->getString());
        return texts;
    }
    static std::vector<std::string> journal() { return gv::Audio::instance().takeJournal(); }
    static bool contains(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    static std::vector<int> hostCodes() { return gv::HostBridge::instance().takeRecorded(); }

    gvtest::TestEnv env;
    Ledger ledger;  // the test's own, as the application's would be
    GameScreens screens;  // the opening view's menu and the pause menu lead where the game's do
};

}  // namespace screenstest
