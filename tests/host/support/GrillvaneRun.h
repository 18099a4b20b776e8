#pragma once
// Runs the built grillvane program headless with a script and collects its dump lines.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "TempFolder.h"

// A folder of its own for one run, removed afterwards.
class TempDir {
public:
    TempDir() {
        path_ = gvtest::makeTempFolder("gvrun").string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct RunResult {
    int exitCode = -1;
    std::vector<nlohmann::json> dumps;  // one per dump line, in order
    std::string err;
    // stderr lines that come from the runner itself ("grillvane: ...").
    std::vector<std::string> runnerErrors() const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < err.size()) {
            std::size_t end = err.find('\n', start);
            if (end == std::string::npos) end = err.size();
            std::string line = err.substr(start, end - start);
            if (line.rfind("grillvane:", 0) == 0) lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }
    const nlohmann::json& last() const { return dumps.back(); }
};

class GrillvaneRun {
public:
    static std::string program() { return GV_GRILLVANE; }

    // Writes the script to a file in `data`'s parent folder and runs it with --script FILE.
    static RunResult script(const std::string& text, const std::string& dataDir, std::vector<std::string> extra = {}) {
        const std::string file = dataDir + ".gvs";
        std::ofstream(file) << text;
        std::vector<std::string> args = {program(), "--headless", "--data-dir", dataDir, "--res-dir", GV_RES_DIR,
                                         "--script", file};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult result = run(args, "");
        std::filesystem::remove(file);
        return result;
    }
    // Feeds the script on stdin (pipe mode).
    static RunResult piped(const std::string& text, const std::string& dataDir, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {program(), "--headless", "--data-dir", dataDir, "--res-dir", GV_RES_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args, text);
    }
    static RunResult run(const std::vector<std::string>& args, const std::string& input) {
        ChildProcess child(args);
        RunResult result;
        if (!child.started()) return result;
        child.write(input);
        result.exitCode = child.wait();
        for (const std::string& line : child.remainingLines())
            result.dumps.push_back(nlohmann::json::parse(line, nullptr, false));
        result.err = child.err();
        return result;
    }
};
