// "Share" in the desktop window: which folder the picture goes to, the picture itself, and the
// game's share code turning into a saved picture, a log line and a note on screen.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShareSaver.h"
#include "TestEnv.h"
#include "backends/headless/OffscreenRenderer.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own under TMPDIR, removed afterwards.
class TempDir {
public:
    // mkdtemp() fills in the X's in place, so it needs a writable buffer and not a constant. When
    // it fails, path_ stays empty and the destructor has nothing to remove.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "gvshare-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        // With an error_code, remove_all() reports a failed removal there instead of throwing,
        // which would end the program from inside a destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Makes the missing parent folders first, because ofstream creates only the file. The stream is a
// temporary, so it is flushed and closed before the function returns and the code under test reads
// the whole text.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(ShareFolder, FollowsTheUsersDirsThenTheEnvironmentThenPictures) {
    struct Case {
        const char* name;
        const char* userDirs;  // ~/.config/user-dirs.dirs, nullptr for none
        bool ownConfigHome;    // the file under $XDG_CONFIG_HOME instead
        const char* env;       // $XDG_PICTURES_DIR
        const char* expected;  // "~" stands for the home folder, "" for no answer
    };
    // The rows pin an order: the user-dirs file, then the variable, then Pictures in the home
    // folder. A relative value is skipped at either of the first two steps, which is why
    // "Pictures/x" with "also/relative" ends at ~/Pictures. The row with dots needs no folder "a"
    // on disk: $HOME/a/../Shots still gives ~/Shots.
    const Case cases[] = {
        {"as xdg-user-dirs writes it", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, nullptr, "~/Bilder"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/shots\"\n", false, nullptr, "/srv/shots"},
        {"the file before the environment", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", false, "/env/pics", "~/Fotos"},
        {"the config home's file", "XDG_PICTURES_DIR=\"$HOME/Mine\"\n", true, nullptr, "~/Mine"},
        {"no file: the environment", nullptr, false, "/env/pics", "/env/pics"},
        {"no file, no variable", nullptr, false, nullptr, "~/Pictures"},
        {"no pictures line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", false, nullptr, "~/Pictures"},
        {"a relative value is no folder", "XDG_PICTURES_DIR=\"Pictures/x\"\n", false, "also/relative", "~/Pictures"},
        {"$HOME glued to a name is no folder", "XDG_PICTURES_DIR=\"$HOMEX\"\n", false, nullptr, "~/Pictures"},
        {"a commented-out line", "# XDG_PICTURES_DIR=\"/nope\"\n", false, nullptr, "~/Pictures"},
        {"the last line counts", "XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n", false, nullptr,
         "/second"},
        {"dots are resolved", "XDG_PICTURES_DIR=\"$HOME/a/../Shots\"\n", false, nullptr, "~/Shots"},
    };
    for (const Case& c : cases) {
        // A fresh home for each row, so a file written for one case can't answer for the next.
        TempDir home;
        ShareSaver::Environment env{home.path().string(), "", c.env ? c.env : "", ""};
        if (c.ownConfigHome) env.configHome = (home.path() / "cfg").string();
        if (c.userDirs) {
            // When the case has its own config home, the usual place gets a decoy naming /wrong.
            // The row then passes only if the file in the config home is the one that is read.
            writeFile(home.path() / ".config" / "user-dirs.dirs", c.ownConfigHome ? "XDG_PICTURES_DIR=\"/wrong\"\n" : c.userDirs);
            if (c.ownConfigHome) writeFile(home.path() / "cfg" / "user-dirs.dirs", c.userDirs);
        }
        std::string expected = c.expected;
        // rfind() with position 0 matches only at the start, so this is a prefix test. "~/Bilder"
        // becomes the temporary home's path followed by "/Bilder".
        if (expected.rfind("~", 0) == 0) expected = home.path().string() + expected.substr(1);
        EXPECT_EQ(ShareSaver::picturesFolder(env).string(), expected) << c.name;
    }
    // Without a home the last fallback has nothing to stand on, and the answer is an empty path
    // rather than a relative "Pictures".
    EXPECT_EQ(ShareSaver::picturesFolder({"", "", "", ""}).string(), "") << "no home at all";
}

// A scene of one colour, so the saved picture can be checked pixel for pixel.
class ShareSave : public ::testing::Test {
protected:
    void SetUp() override {
        gv::Scene* scene = gv::Scene::create();
        scene->addChild(gv::ColorLayer::create({200, 30, 40}, 255));
        env.run(scene);
    }
    gvtest::TestEnv env;
    TempDir home;
    // Built from local time, so the expected name "20260310-120005" holds in whatever time zone
    // the test runs.
    const std::time_t noon = gvtest::localTimeOf(2026, 3, 10, 12, 0, 5);
};

TEST_F(ShareSave, WritesTheScreenAsANewPictureEachTime) {
    // Neither "Pictures" nor the folder inside it exists yet, so save() has to make the whole
    // chain.
    const fs::path folder = home.path() / "Pictures" / "not yet made";
    ShareSaver saver(folder);
    const auto first = saver.save(noon);
    // The same time on purpose: both pictures want the same name, and the second must take the
    // suffix "-2" instead of replacing the first.
    const auto second = saver.save(noon);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "Grillvane-20260310-120005.png");
    EXPECT_EQ(second->filename(), "Grillvane-20260310-120005-2.png");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), 2u) << "no temporary file left behind";

    SDL_Surface* raw = IMG_Load(first->c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // The loader chooses the pixel format by itself. RGBA32 fixes the order of the bytes in memory
    // as red, green, blue, alpha on any machine, which the indexes into px below rely on.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 800);
    EXPECT_EQ(picture->h, 480);
    // The pixel at column 400 of row 240, the middle of 800 x 480. Rows are stepped by pitch, the
    // length of a row in bytes, because it may include padding beyond 4 bytes a pixel.
    const auto* px = static_cast<const Uint8*>(picture->pixels) + 240 * picture->pitch + 400 * 4;
    // Compared as ints so that a failure prints numbers and not characters.
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2]}), (std::vector<int>{200, 30, 40}));
    SDL_FreeSurface(picture);
}

TEST_F(ShareSave, AFolderThatCannotBeMadeSaysWhy) {
    // A plain file already holds the name, so the folder can't be created there.
    writeFile(home.path() / "Pictures", "a file where the folder should be");
    ShareSaver saver(home.path() / "Pictures");
    std::string error;
    EXPECT_FALSE(saver.save(noon, &error));
    EXPECT_NE(error.find("Pictures"), std::string::npos) << error;
    // An empty path is what picturesFolder() returns when there is no home, so the message has to
    // point at HOME.
    EXPECT_FALSE(ShareSaver(fs::path()).save(noon, &error));
    EXPECT_NE(error.find("HOME"), std::string::npos) << error;
}

// The game sends its share code through the host bridge; the next frame drawn saves the
// picture, logs where it went and shows a note for a while. Other codes do nothing.
TEST_F(ShareSave, TheShareCodeSavesAfterTheNextFrameAndShowsANote) {
    const fs::path folder = home.path() / "Pictures";
    ShareSaver saver(folder);
    saver.answerHostCalls();
    gv::OffscreenRenderer frame;
    auto& bridge = gv::HostBridge::instance();
    const char* cls = "com/Corvellum/Grillvane/Grillvane";
    // True means that the call was answered, not that a picture was taken: code 1 is accepted and
    // has no effect.
    EXPECT_TRUE(bridge.callStaticVoidIntMethod(cls, "callBackPlayerStatus", "(I)V", 1));
    saver.afterFrame(frame, noon);
    EXPECT_FALSE(fs::exists(folder)) << "code 1 is no share";
    EXPECT_EQ(saver.noteText(), "");

    // Empties the log, so the single line expected further down can only come from the share.
    gv::Log::instance().take();
    EXPECT_TRUE(bridge.callStaticVoidIntMethod(cls, "callBackPlayerStatus", "(I)V", ShareSaver::kShareStatus));
    EXPECT_FALSE(fs::exists(folder)) << "nothing is saved before the frame is drawn";
    // The host call only leaves a request, and afterFrame() carries it out. The scene has to be
    // drawn in between, since the picture is taken from the frame.
    gv::Director::instance().drawScene(frame);
    saver.afterFrame(frame, noon);
    const fs::path saved = folder / "Grillvane-20260310-120005.png";
    EXPECT_TRUE(fs::exists(saved));
    const auto lines = gv::Log::instance().take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Share: saved the screen as " + saved.string());
    EXPECT_EQ(saver.noteText(), "Picture saved: " + saved.string());
    // The note is drawn over the frame: the top band darkens, the middle stays as the scene.
    EXPECT_LT(frame.pixelAtDesign(20, 456).r, 100);
    // The scene's red is 200 everywhere, so a value under 100 in the band shows the note's backing
    // and an unchanged 200 here shows that it doesn't reach the middle. Heights count from the
    // bottom, which puts 456 of 480 near the top.
    EXPECT_EQ(frame.pixelAtDesign(400, 240).r, 200);

    // The note's time is counted in calls of afterFrame(), not by the clock: the time passed in
    // stays at `noon` throughout.
    for (int i = 0; i < ShareSaver::kNoteFrames; ++i) saver.afterFrame(frame, noon);
    EXPECT_EQ(saver.noteText(), "") << "the note goes after its time";
    // The class, signature and code are those of a real share, so the method's name alone makes
    // the bridge report the call as unanswered.
    EXPECT_FALSE(bridge.callStaticVoidIntMethod(cls, "someOtherMethod", "(I)V", ShareSaver::kShareStatus));
    saver.close();
    EXPECT_FALSE(bridge.callStaticVoidIntMethod(cls, "callBackPlayerStatus", "(I)V", ShareSaver::kShareStatus))
        << "a closed saver answers nothing";
}

}  // namespace
