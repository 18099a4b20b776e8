#pragma once
// A grill station on its own in a scene, on the headless engine, driven by taps at the
// station's own layout points.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestEnv.h"
#include "data/Ledger.h"
#include "gv/Engine.h"
#include "stations/RQGameViewHamburgLayer.h"
#include "stations/RQSteak.h"

namespace grilltest {

using H = RQGameViewHamburgLayer;

constexpr unsigned kFramesPerSecond = 60;

inline std::vector<std::string> effectsIn(const std::vector<std::string>& journal) {
    std::vector<std::string> files;
    for (const std::string& line : journal)
        if (line.rfind("effect ", 0) == 0) files.push_back(line.substr(7, line.find(' ', 7) - 7));
    return files;
}

inline int countOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

inline int childrenOfClass(const gv::Node* parent, const std::string& cls) {
    int n = 0;
    for (const gv::Node* c : parent->getChildren())
        if (cls == c->className()) ++n;
    return n;
}

inline int childrenShowing(const gv::Node* parent, const std::string& image) {
    int n = 0;
    for (const gv::Node* c : parent->getChildren())
        if (c->imageName() == image) ++n;
    return n;
}

inline bool contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Hands at the grill: taps at the station's own layout points (converted to the window, so
// the station may sit inside the floor), swipes, and the usual sequences of taps.
class GrillDriver {
public:
    GrillDriver(gvtest::TestEnv& env, H*& station) : env(env), station(station) {}

    void tapAt(gv::Vec2 stationPoint) {
        const gv::Vec2 p = station->convertToWorldSpace(stationPoint);
        env.tap(p.x, p.y);
    }
    void tapItem(int code) { tapAt(station->getItemPosition(code)); }
    // Upper (4) or lower (5) half of the steak grill, at its grill place.
    void tapGrill(int place) { tapAt(station->getGrillPlacePosition(place)); }
    void swipe(gv::Vec2 stationPoint, gv::Vec2 by) {
        const gv::Vec2 from = station->convertToWorldSpace(stationPoint);
        gv::Director::instance().touchBegan(0, from);
        gv::Director::instance().touchMoved(0, from + by);
        gv::Director::instance().touchEnded(0, from + by);
    }
    bool advanceUntil(const std::function<bool()>& done, double maxSeconds = 30) {
        for (unsigned i = 0; i < static_cast<unsigned>(maxSeconds * kFramesPerSecond); ++i) {
            if (done()) return true;
            env.frames(1);
        }
        return done();
    }
    void waitIdle() { ASSERT_TRUE(advanceUntil([this] { return station->getIsActionDown(); }, 5)); }

    // Puts a steak from the steak container on a grill place and lets it land.
    RQSteak* grillSteak(int place) {
        if (station->getHighLightType() != H::kSteakContainer) tapItem(H::kSteakContainer);
        tapGrill(place);
        RQSteak* steak = place == H::kUpperSteak ? station->getFirstSteak() : station->getSecondSteak();
        EXPECT_NE(steak, nullptr);
        if (steak) {
            EXPECT_TRUE(advanceUntil([steak] { return steak->getIsActionDown(); }, 1));
        }
        return steak;
    }
    // Cooks the steaks on both places done on both sides (8 s, turn, 8 s more).
    void cookBothDone() {
        RQSteak* upper = grillSteak(H::kUpperSteak);
        RQSteak* lower = grillSteak(H::kLowerSteak);
        ASSERT_TRUE(upper && lower);
        env.wait(8.5);
        for (RQSteak* s : {upper, lower}) swipe(s->getPortrait()->getPosition(), {20, 0});
        ASSERT_TRUE(upper->getIsSecondSide() && lower->getIsSecondSide());
        env.wait(2.0 + 8.5);
        ASSERT_EQ(upper->toastDegree(), RQSteak::kDone);
        ASSERT_EQ(lower->toastDegree(), RQSteak::kDone);
    }
    // Taps what a layer code needs and then the saucer, and lets the layer land. A steak code
    // (8, 9, 10) takes the steak lying on `place`.
    void addLayer(int c, int code, int place = H::kUpperSteak) {
        if (code == H::kRawSteak || code == H::kDoneSteak || code == H::kBurntSteak) {
            if (station->getHighLightType() != place) tapGrill(place);
        } else if (station->getHighLightType() != code) {
            tapItem(code);
        }
        tapItem(c);
        env.frames(13);  // an ingredient flies 0.1 s, a steak slides 0.2 s
        waitIdle();
    }

private:
    gvtest::TestEnv& env;
    H*& station;
};

class StationTest : public ::testing::Test {
protected:
    void SetUp() override { freshStation(); }
    // A new scene holding only a new station (also for each case of a table).
    void freshStation() {
        gv::Scene* scene = gv::Scene::create();
        station = H::create();
        ASSERT_NE(station, nullptr);
        scene->addChild(station);
        env.run(scene);
        gv::Audio::instance().takeJournal();
    }

    void tapAt(gv::Vec2 p) { grill.tapAt(p); }
    void tapItem(int code) { grill.tapItem(code); }
    void tapGrill(int place) { grill.tapGrill(place); }
    void swipe(gv::Vec2 from, gv::Vec2 by) { grill.swipe(from, by); }
    bool advanceUntil(const std::function<bool()>& done, double maxSeconds = 30) {
        return grill.advanceUntil(done, maxSeconds);
    }
    void waitIdle() { grill.waitIdle(); }
    RQSteak* grillSteak(int place) { return grill.grillSteak(place); }
    void cookBothDone() { grill.cookBothDone(); }
    void addLayer(int c, int code, int place = H::kUpperSteak) { grill.addLayer(c, code, place); }

    gvtest::TestEnv env;
    // A dish served or thrown away reaches the floor, which is made when there is none and
    // reads the books.
    Ledger ledger;
    H* station = nullptr;
    GrillDriver grill{env, station};
};

}  // namespace grilltest
