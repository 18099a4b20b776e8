#pragma once
// A running grillvane fed one command at a time on a pipe, so a scenario can read a dump and
// tap what it shows.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "GrillvaneRun.h"
#include "Scenario.h"

namespace screens {

using nlohmann::json;

class Session {
public:
    explicit Session(const std::string& dataDir)
        : child_({GrillvaneRun::program(), "--headless", "--data-dir", dataDir, "--res-dir", GV_RES_DIR}) {}
    ~Session() {
        send("quit");
        child_.wait();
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
    const std::string& err() const { return child_.err(); }

private:
    ChildProcess child_;
};

inline std::string sceneOf(const json& d) { return d.value("scene", ""); }

}  // namespace screens
