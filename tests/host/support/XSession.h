#pragma once
// A virtual X server of one test's own (Xvfb picks a free display), with a window manager on it
// (openbox), and the xdotool calls the window tests make. Both end with it. The programs the
// test starts afterwards open their windows there (DISPLAY is set).
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ChildProcess.h"

class XSession {
public:
    using Millis = std::chrono::milliseconds;
    struct Finished {
        int code;
        std::string out, err;
    };

    // A program on PATH; empty when there is none.
    static std::string findProgram(const char* name) {
        const char* path = std::getenv("PATH");
        std::stringstream dirs(path ? path : "/usr/bin:/bin");
        for (std::string dir; std::getline(dirs, dir, ':');) {
            const std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        return {};
    }
    // Runs a short helper to its end, in at most 15 s.
    static Finished run(const std::vector<std::string>& argv) {
        ChildProcess p(argv);
        if (!p.started()) return {-1, {}, {}};
        const int code = p.wait(Millis(15000));
        return {code, p.out(), p.err()};
    }

    // The programs it needs, or the first one missing ("" when all are there).
    static std::string missing() {
        for (const char* name : {"Xvfb", "xdotool", "openbox"})
            if (findProgram(name).empty()) return name;
        return {};
    }
    // Starts the server with one screen of that size and the window manager on it; false,
    // with `why()`, when either does not come up.
    bool start(int width, int height) {
        server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            findProgram("Xvfb"), "-displayfd", "1", "-screen", "0",
            std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"});
        const auto number = server_->readLine(Millis(10000));
        if (!number || number->empty()) return failed("Xvfb did not start: " + server_->err());
        ::setenv("DISPLAY", (":" + *number).c_str(), 1);
        // It runs the start-up command once it manages the screen (its own notes come on stdout too).
        manager_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{findProgram("openbox"), "--sm-disable", "--startup", "echo managing"});
        const auto deadline = std::chrono::steady_clock::now() + Millis(10000);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto line = manager_->readLine(
                std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now()));
            if (!line) break;
            if (*line == "managing") return true;
        }
        return failed("openbox did not start: " + manager_->err());
    }
    const std::string& why() const { return why_; }

    Finished xdotool(std::vector<std::string> args) const {
        args.insert(args.begin(), findProgram("xdotool"));
        return run(args);
    }
    // The id of the window of that exact name, waiting for it to be mapped; empty when none.
    std::string window(const std::string& name) const {
        const Finished found = xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + name + "$"});
        return found.code == 0 ? found.out.substr(0, found.out.find('\n')) : std::string();
    }
    // "WxH" and "X,Y" of a window as the X server has them now.
    std::string size(const std::string& window) const { return geometryField(window, "Geometry: ", '\n'); }
    std::string place(const std::string& window) const { return geometryField(window, "Position: ", ' '); }
    // Waits, bounded, until `done`, reading the game's output meanwhile (so that it never blocks
    // on a full pipe).
    template <class Done>
    static bool waitUntil(ChildProcess& game, Done done, Millis timeout = Millis(10000)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            game.readLine(Millis(100));
        }
        return true;
    }

private:
    bool failed(const std::string& why) {
        why_ = why;
        return false;
    }
    std::string geometryField(const std::string& window, const std::string& field, char end) const {
        const Finished g = xdotool({"getwindowgeometry", window});
        const std::size_t at = g.out.find(field);
        if (g.code != 0 || at == std::string::npos) return {};
        const std::size_t from = at + field.size();
        return g.out.substr(from, g.out.find(end, from) - from);
    }

    std::unique_ptr<ChildProcess> server_, manager_;  // ended in reverse: the manager first
    std::string why_;
};
