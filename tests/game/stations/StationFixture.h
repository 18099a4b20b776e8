#pragma once
// One station alone in a running scene on the headless engine, shown as the floor shows it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "data/Ledger.h"
#include "gv/Engine.h"

namespace friestest {

// Where the tests send dishes: a point over the tables.
inline constexpr gv::Vec2 kTable{600, 400};

template <class Station>
class StationTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = gv::Scene::create();
        station = Station::create();
        ASSERT_NE(station, nullptr);
        scene->addChild(station);
        env.run(scene);
        if constexpr (requires(Station* s) { s->setIsRunInBackground(false); }) station->setIsRunInBackground(false);
        gv::Audio::instance().takeJournal();
    }

    void tapAt(gv::Vec2 p) { env.tap(p.x, p.y); }
    // Whole seconds and fractions as frames of 1/60 s.
    void wait(double seconds) { env.wait(seconds); }

    std::vector<std::string> sounds() { return gv::Audio::instance().takeJournal(); }
    static int count(const std::vector<std::string>& lines, const std::string& part) {
        int n = 0;
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    // Children of the station showing this picture.
    int picturesShown(const std::string& file) const {
        int n = 0;
        for (const gv::Node* c : station->getChildren())
            if (c->imageName() == file) ++n;
        return n;
    }
    template <class T>
    int childrenOfClass() const {
        int n = 0;
        for (gv::Node* c : station->getChildren())
            if (dynamic_cast<T*>(c)) ++n;
        return n;
    }
    static void setEffects(bool on) { gv::PreferenceStore::instance().setBool("hasEffect", on); }

    gvtest::TestEnv env;
    // A dish that arrives asks for the floor, which is made when there is none and reads the books.
    Ledger ledger;
    gv::Scene* scene = nullptr;
    Station* station = nullptr;
};

}  // namespace friestest
