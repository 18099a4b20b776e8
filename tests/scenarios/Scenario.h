#pragma once
// Helpers for scenario tests: a player's data folder that lives across several runs of the
// program (a second launch sees the first one's books), and lookups into a dump line.
//
//   Scenario s;
//   RunResult first = s.play("date 2026-03-10\ndump\n");      // first launch
//   RunResult next = s.play("date 2026-03-11\ntap 400 240\ndump\n");
//   const json* floor = Scenario::game(next.last(), "RQGameViewLayer");
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GrillvaneRun.h"

class Scenario {
public:
    // Runs a script on this scenario's data folder; a failing run fails the test.
    RunResult play(const std::string& script) {
        RunResult run = GrillvaneRun::script(script, dataDir());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_FALSE(run.dumps.empty() && script.find("dump") != std::string::npos) << run.err;
        return run;
    }
    std::string dataDir() const { return dir_ / "data"; }

    // The first node of a class (and tag, when given), or nullptr.
    static const nlohmann::json* node(const nlohmann::json& dump, const std::string& cls, int tag = kAnyTag) {
        for (const nlohmann::json& n : dump.at("nodes"))
            if (n.at("class") == cls && (tag == kAnyTag || n.at("tag") == tag)) return &n;
        return nullptr;
    }
    static std::vector<const nlohmann::json*> nodes(const nlohmann::json& dump, const std::string& cls) {
        std::vector<const nlohmann::json*> out;
        for (const nlohmann::json& n : dump.at("nodes"))
            if (n.at("class") == cls) out.push_back(&n);
        return out;
    }
    // The members of the index-th instance of a game class, or nullptr.
    static const nlohmann::json* game(const nlohmann::json& dump, const std::string& cls, std::size_t index = 0) {
        if (!dump.contains("game") || !dump["game"].contains(cls) || dump["game"][cls].size() <= index) return nullptr;
        return &dump["game"][cls][index];
    }
    // "tap X Y" at a node's world point (where the dump says a tap hits it).
    static std::string tapOn(const nlohmann::json& node) {
        return "tap " + std::to_string(node.at("wx").get<double>()) + " " + std::to_string(node.at("wy").get<double>()) +
               "\n";
    }
    static constexpr int kAnyTag = -1000000;

private:
    TempDir dir_;
};
