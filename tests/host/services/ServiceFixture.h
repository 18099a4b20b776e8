/*
 * Gives each service test its own engine context and an empty temporary folder, with helpers to
 * read, write and list files there. gtest builds a new fixture object per test, so the context
 * exists before SetUp reaches for the services. A derived fixture that overrides SetUp or TearDown
 * has to call the one here too.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "gv/EngineContext.h"
#include "gv/Files.h"
#include "gv/Log.h"

// A run of the engine's own, a fresh writable folder per test and a quiet log, for the
// services that need no director.
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = gvtest::makeTempFolder("gvservices").string();
        gv::Files::instance().setWritableDir(dir);
        gv::Log::instance().setEcho(false);
        gv::Log::instance().take();
    }
    void TearDown() override {
        // With an error code given, a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
        // Directory iteration has no fixed order; sorting lets tests compare whole lists and pick
        // entries by index.
        std::sort(names.begin(), names.end());
        return names;
    }

    gv::EngineContext engine;
    std::string dir;
};
