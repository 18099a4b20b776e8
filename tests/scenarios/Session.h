#pragma once
// A running grillvane fed one command at a time on a pipe, so a scenario can read a dump and
// tap what it shows.
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "GrillvaneRun.h"
#include "Scenario.h"

namespace play {

using nlohmann::json;

class Session {
public:
    explicit Session(const std::string& dataDir, const ChildProcess::Start& start = {})
        : child_({GrillvaneRun::program(), "--headless", "--data-dir", dataDir, "--res-dir", GV_RES_DIR}, start) {}
    ~Session() {
        if (ended_) return;
        send("quit");
        child_.wait();
    }
    pid_t pid() const { return child_.pid(); }
    bool signal(int number) const { return child_.signal(number); }
    // Waits for the run to end by itself (a signal, the end of its input): its exit code, as
    // ChildProcess::wait gives it.
    int end(ChildProcess::Millis timeout = ChildProcess::kDefaultTimeout) {
        ended_ = true;
        return child_.wait(timeout);
    }
    void send(const std::string& commands) { child_.write(commands + "\n"); }
    json dump() {
        send("dump");
        std::optional<std::string> line = child_.readLine();
        return line ? json::parse(*line, nullptr, false) : json::object();
    }
    // Taps the first node showing this picture or text (a child of the first node of class
    // `parentClass`, when given), then lets `after` pass; false when the dump shows none.
    bool tap(const json& d, const std::string& imageOrText, const std::string& after = "frames 2",
             const std::string& parentClass = "") {
        if (!d.contains("nodes")) return false;
        const json* parent = parentClass.empty() ? nullptr : Scenario::node(d, parentClass);
        if (!parentClass.empty() && !parent) return false;
        for (const json& n : d.at("nodes"))
            if ((n.at("image") == imageOrText || n.at("text") == imageOrText) &&
                (!parent || n.at("parent") == parent->at("id"))) {
                send(Scenario::tapOn(n) + after);
                return true;
            }
        return false;
    }
    // The n-th visible node (from 0, in draw order) showing this picture or text, or nullptr.
    static const json* nodeShowing(const json& d, const std::string& imageOrText, int n = 0) {
        for (const json& node : d.at("nodes"))
            if ((node.at("image") == imageOrText || node.at("text") == imageOrText) && node.at("visible") == true &&
                n-- == 0)
                return &node;
        return nullptr;
    }
    bool tapImage(const json& d, const std::string& imageOrText, int n = 0) {
        const json* node = nodeShowing(d, imageOrText, n);
        if (node) send(Scenario::tapOn(*node));
        return node != nullptr;
    }
    const std::string& err() const { return child_.err(); }

private:
    ChildProcess child_;
    bool ended_ = false;
};

inline std::string sceneOf(const json& d) { return d.value("scene", ""); }

// The first srand48 seed from `from` whose first customers, in turn, each order the one dish
// given (a portrait draw, then an order draw, for each), or -1.
inline long seedForFirstOrders(long from, std::initializer_list<int> orderNos) {
    constexpr long kSeedsTried = 1'000'000;
    constexpr long kSingleDishDraws = 14;
    for (long seed = from; seed < from + kSeedsTried; ++seed) {
        srand48(seed);
        bool all = true;
        for (int orderNo : orderNos) {
            lrand48();
            if (lrand48() % kSingleDishDraws != orderNo - 1) {
                all = false;
                break;
            }
        }
        if (all) return seed;
    }
    return -1;
}

// The first table whose order holds the dish, or -1.
inline int tableWanting(const json& d, int orderNo) {
    const json* floor = Scenario::game(d, "RQGameViewLayer");
    if (!floor) return -1;
    const json& orders = floor->at("tableOrders");
    for (int t = 0; t < 4; ++t)
        for (const json& o : orders[t])
            if (o == orderNo) return t;
    return -1;
}

// The floor's table cloth of a table (0 the rightmost), or nullptr.
inline const json* cloth(const json& d, int table) {
    const json* floor = Scenario::node(d, "RQGameViewLayer");
    for (const json& n : d.at("nodes"))
        if (floor && n.at("parent") == floor->at("id") && n.at("tag") == 6 + table) return &n;
    return nullptr;
}

// Opening view, mode and difficulty as a player taps them (continuous, easy); the seed is set
// just before the shift starts. False when some screen cannot be passed.
inline bool startShift(Session& s, long seed) {
    s.send("date 2026-03-10\nlaunch");
    json d = s.dump();
    if (sceneOf(d) == "HelloWorld") {
        s.send("tap 400 240\nwait 1.5");
        d = s.dump();
    }
    if (!s.tapImage(d, "RQOpeningViewMenuStart.png")) return false;
    s.send("frames 2");
    for (int screen = 0; screen < 2; ++screen) {
        d = s.dump();
        const json* first = nullptr;  // the first text item: continuous mode, then easy
        for (const json& n : d.at("nodes"))
            if (n.at("tag") == 0 && n.at("text").is_string()) {
                first = &n;
                break;
            }
        if (!first) return false;
        if (screen == 1) s.send("seed " + std::to_string(seed));
        s.send(Scenario::tapOn(*first) + "frames 2");
    }
    return sceneOf(s.dump()) == "RQGameViewLayer";
}

// On the floor of a shift: a bottom bun put on a saucer and thrown away, a waste charge booked
// on the day. Empty when it went so, else the step that could not be taken.
inline std::string throwABunAway(Session& s) {
    if (!s.tapImage(s.dump(), "RQHamburgLayerBreadBelow.png")) return "the bottom bun";
    s.send("frames 2");
    if (!s.tapImage(s.dump(), "RQHamburgSaucer.png")) return "the saucer";
    s.send("frames 10");
    if (!s.tapImage(s.dump(), "RQGameViewTrashCan.png")) return "the trash can";
    s.send("wait 1");
    if (sceneOf(s.dump()) != "RQGameViewLayer") return "the floor after the waste";
    return {};
}

// From the launch on `date` to a shift (continuous, easy) in which a bun is thrown away.
inline std::string wasteABun(Session& s, const std::string& date) {
    s.send("date " + date + "\nlaunch");
    json d = s.dump();
    if (sceneOf(d) == "HelloWorld") {
        s.send("tap 400 240\nwait 1.5");
        d = s.dump();
    }
    if (!s.tap(d, "RQOpeningViewMenuStart.png")) return "the start button";
    if (!s.tap(s.dump(), "Continuous Mode")) return "continuous mode";
    if (!s.tap(s.dump(), "Easy", "wait 1")) return "easy";
    return throwABunAway(s);
}

}  // namespace play
