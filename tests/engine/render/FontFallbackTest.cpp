// Fonts that do not resolve or do not open: a label still draws, with a stand-in face, and
// the log says once what happened. The broken font folders are made for a process of their
// own (fontconfig and the opened faces live for the whole process), which runs the probe below.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TempFolder.h"
#include "host/support/ChildProcess.h"

#include "backends/sdl/FontResolver.h"

namespace fs = std::filesystem;

namespace gvtest {
namespace {

constexpr const char* kProbeVariable = "GV_FONT_PROBE";
constexpr const char* kInstalledSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

class FontFallbackTest : public RenderTest {
protected:
    // Draws `text` in a label of `font` and tells how many pixels it lit.
    int drawLabel(const std::string& text, const std::string& font, float size) {
        gv::Label* label = gv::Label::create(text, font, size);
        EXPECT_NE(label, nullptr);
        if (!label) return 0;
        label->setPosition(400, 240);
        show(label);
        draw();
        EXPECT_GT(label->getContentSize().width, 0) << font;
        return litPixels();
    }
};

TEST_F(FontFallbackTest, AnUnknownNameDrawsInTheDefaultFaceAndIsSaidOnce) {
    gv::Log::instance().take();
    EXPECT_GT(drawLabel("1234", "Grillvane-NoSuchFace", 30), 200);
    EXPECT_GT(drawLabel("56", "Grillvane-NoSuchFace", 18), 50);
    std::vector<std::string> said;
    for (const std::string& line : gv::Log::instance().take())
        if (line.find("Grillvane-NoSuchFace") != std::string::npos) said.push_back(line);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said.front().find(gv::FontResolver::pathFor("Grillvane-NoSuchFace")), std::string::npos) << said.front();
}

// Run by the test below in a process of its own, under the fontconfig set up there; skipped
// otherwise. Prints the face "Arial" resolves to and every log line for the parent to judge.
// Disabled for the suite itself: BrokenFontFoldersStillDraw runs it in a child process with its own fonts.
TEST_F(FontFallbackTest, DISABLED_ProbeDrawsArialUnderTheFontsOfThisProcess) {
    if (!std::getenv(kProbeVariable)) GTEST_SKIP() << "run by BrokenFontFoldersStillDraw";
    std::printf("face: %s\n", gv::FontResolver::pathFor("Arial").c_str());
    const int big = drawLabel("1234", "Arial", 40);
    const int small = drawLabel("1234", "Arial", 16);
    EXPECT_GT(big, 300);
    EXPECT_GT(small, 50);
    for (const std::string& line : gv::Log::instance().take()) std::printf("log: %s\n", line.c_str());
}

class BrokenFontFolder {
public:
    BrokenFontFolder() {
        root_ = gvtest::makeTempFolder("gvfonts");
        fs::create_directories(fonts());
        fs::create_directories(root_ / "cache");
        std::ofstream(config()) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                << "<fontconfig><dir>" << fonts().string() << "</dir><cachedir>"
                                << (root_ / "cache").string() << "</cachedir></fontconfig>\n";
    }
    ~BrokenFontFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    BrokenFontFolder(const BrokenFontFolder&) = delete;
    BrokenFontFolder& operator=(const BrokenFontFolder&) = delete;

    fs::path fonts() const { return root_ / "fonts"; }
    fs::path config() const { return root_ / "fonts.conf"; }

    struct Probe {
        int exitCode = -1;
        std::string face;
        std::vector<std::string> log;
        std::string out;
    };
    Probe probe() const {
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        ChildProcess child({"/usr/bin/env", "FONTCONFIG_FILE=" + config().string(), std::string(kProbeVariable) + "=1", self,
                            "--gtest_also_run_disabled_tests",
                            "--gtest_filter=FontFallbackTest.DISABLED_ProbeDrawsArialUnderTheFontsOfThisProcess"});
        Probe p;
        p.exitCode = child.wait(std::chrono::seconds(60));
        p.out = child.out() + child.err();
        std::istringstream lines(child.out());
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("face: ", 0) == 0) p.face = line.substr(6);
            if (line.rfind("log: ", 0) == 0) p.log.push_back(line.substr(5));
        }
        return p;
    }

private:
    fs::path root_;
};

TEST(FontFallback, BrokenFontFoldersStillDraw) {
    ASSERT_TRUE(fs::exists(kInstalledSans));
    BrokenFontFolder folder;
    const fs::path copy = folder.fonts() / "LiberationSans-Regular.ttf";
    fs::copy_file(kInstalledSans, copy);

    // Intact, the folder's own face draws and nothing is said.
    BrokenFontFolder::Probe intact = folder.probe();
    ASSERT_EQ(intact.exitCode, 0) << intact.out;
    ASSERT_EQ(intact.face, copy.string()) << "fontconfig is not isolated:\n" << intact.out;
    EXPECT_TRUE(intact.log.empty()) << intact.out;

    // The face breaks after fontconfig indexed it: its cache still names the file.
    const auto folderTime = fs::last_write_time(folder.fonts());
    std::mt19937 random(5);
    std::string noise(fs::file_size(copy), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << noise;
    fs::last_write_time(folder.fonts(), folderTime);
    BrokenFontFolder::Probe corrupt = folder.probe();
    ASSERT_EQ(corrupt.exitCode, 0) << corrupt.out;
    EXPECT_EQ(corrupt.face, copy.string());
    ASSERT_EQ(corrupt.log.size(), 1u) << corrupt.out;
    EXPECT_NE(corrupt.log[0].find(copy.string() + " cannot be read"), std::string::npos) << corrupt.log[0];
    EXPECT_NE(corrupt.log[0].find(kInstalledSans), std::string::npos) << corrupt.log[0];

    // No face in the folder at all.
    fs::remove(copy);
    fs::remove_all(folder.fonts().parent_path() / "cache");
    BrokenFontFolder::Probe empty = folder.probe();
    ASSERT_EQ(empty.exitCode, 0) << empty.out;
    ASSERT_EQ(empty.log.size(), 1u) << empty.out;
    EXPECT_NE(empty.log[0].find("no face is installed"), std::string::npos) << empty.log[0];
    EXPECT_NE(empty.log[0].find(kInstalledSans), std::string::npos) << empty.log[0];
}

}  // namespace
}  // namespace gvtest
