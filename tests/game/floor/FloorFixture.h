#pragma once
// A shift on the headless engine with the store's books opened as launch opens them.
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include "GameTest.h"
#include "data/DBHandler.h"
#include "data/Ledger.h"
#include "floor/RQCustomer.h"
#include "floor/RQGameView.h"
#include "floor/RQGameViewLayer.h"

namespace floortest {

// What is on disk right now, read past the game's own handles: the newest ledger row's money
// and the player's cash in the books.
struct Books {
    int todaysMoney = 0;
    int totalMoney = 0;
    bool operator==(const Books&) const = default;
};

inline Books booksOnDisk(const std::string& dataDir) {
    Books b;
    const nlohmann::json tables = DBHandler::tablesOf(dataDir + "/User.db", /*ownConnection=*/true);
    const nlohmann::json days = tables.value("gameInfo", nlohmann::json::array());
    if (!days.empty()) b.todaysMoney = days.back()[3].get<int>();
    const nlohmann::json cash = tables.value("playerCash", nlohmann::json::array());
    if (!cash.empty()) b.totalMoney = cash[0][1].get<int>();
    return b;
}

// One lrand48 draw taken modulo `modulus` that must land on one of `residues`.
struct Draw {
    long modulus;
    std::vector<long> residues;
};

// Sets the whole 48-bit state of lrand48 from a key. srand48 leaves the low 16 bits fixed,
// which ties the low bits of the first draws together, so some orders never come from it.
inline void seedDraws(long key) {
    const unsigned long long state = static_cast<unsigned long long>(key) * 0x9E3779B97F4A7C15ull;
    unsigned short words[3] = {static_cast<unsigned short>(state >> 16), static_cast<unsigned short>(state >> 32),
                               static_cast<unsigned short>(state >> 48)};
    seed48(words);
}

// Draws that order no burger (modulo 8) and no drink (modulo 6).
inline const std::vector<long> kNoBurger{0, 5, 6, 7};
inline const std::vector<long> kNoDrink{0, 4, 5};

// The first key whose draws meet every draw in turn (-1 if none is found), so a test can
// force the game's random choices without touching the generator.
inline long seedFor(const std::vector<Draw>& draws) {
    for (long key = 1; key < 5'000'000; ++key) {
        seedDraws(key);
        bool ok = true;
        for (const Draw& d : draws) {
            const long r = lrand48() % d.modulus;
            if (std::find(d.residues.begin(), d.residues.end(), r) == d.residues.end()) {
                ok = false;
                break;
            }
        }
        if (ok) return key;
    }
    return -1;
}

// The draw that follows the first `n` draws of `key`.
inline long drawAfter(long key, int n) {
    seedDraws(key);
    for (int i = 0; i < n; ++i) lrand48();
    return lrand48();
}

enum Table { kRightmost = 0, kLeftmost = 3 };

class FloorTest : public gvtest::GameTest {
protected:
    // Starts a new shift; `seed` (a key of seedDraws) decides the customers' kinds and orders.
    RQGameViewLayer* startShift(int mode = 0, int type = 0, long seed = 1) {
        RQGameViewLayer::setMode(mode);
        RQGameViewLayer::setType(type);
        seedDraws(seed);
        env.run(RQGameView::scene());
        return floor();
    }
    RQGameViewLayer* floor() const {
        gv::Scene* s = env.scene();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<RQGameViewLayer*>(s->getChildren().front());
    }
    RQCustomer* customerAt(int table) const {
        return dynamic_cast<RQCustomer*>(floor()->getChildByTag(10 + table));
    }
    // Advances frame by frame until `done` holds; false when it did not within maxSeconds.
    bool advanceUntil(const std::function<bool()>& done, double maxSeconds = 400) {
        const unsigned limit = static_cast<unsigned>(maxSeconds * 60);
        for (unsigned i = 0; i < limit; ++i) {
            if (done()) return true;
            env.frames(1);
        }
        return done();
    }
    // Waits until the customer at `table` sits and shows its order.
    bool waitSeated(int table) {
        return advanceUntil([&] {
            RQCustomer* c = customerAt(table);
            return c && c->getOrderDialog() && c->getOrderDialog()->getParent();
        }, 5);
    }
    void touchDown(gv::Vec2 p) { gv::Director::instance().touchBegan(0, p); }
    void touchUp(gv::Vec2 p) { gv::Director::instance().touchEnded(0, p); }
    void tap(gv::Vec2 p) { env.tap(p.x, p.y); }
    gv::Vec2 clothPosition(int table) const { return floor()->getChildByTag(6 + table)->getPosition(); }
    bool hasChildOfClass(const gv::Node* parent, const std::string& cls) const {
        for (const gv::Node* n : parent->getChildren())
            if (cls == n->className()) return true;
        return false;
    }
    std::vector<std::string> journalLines() { return gv::Audio::instance().takeJournal(); }
    static bool contains(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

};

}  // namespace floortest
