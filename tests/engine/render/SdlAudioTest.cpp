// The real mixer on SDL's dummy driver: a sound file that is missing or damaged is said once
// in the log and skipped, the calls around it go on, and the good sounds still play.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RenderFixture.h"

#include "backends/sdl/SdlAudio.h"

namespace gvtest {
namespace {

// These tests run the mixer without sound hardware: the fixture points SDL at another driver
// before a test opens audio and puts the environment back afterwards. Each test writes its bad
// files into the fixture's picture folder, opens a backend, empties the log, makes its calls and
// then counts what was logged. The log is shared and reading it drains it, so each check covers
// only the calls since the read before. One test calls the backend directly, the other goes
// through the gv::Audio singleton.
class SdlAudioTest : public RenderTest {
protected:
    SdlAudioTest() {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) oldDriver_ = old;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~SdlAudioTest() override {
        // The singleton outlives the test, so a backend handed to it has to be taken out here.
        gv::Audio::instance().setBackend(nullptr);
        if (oldDriver_) ::setenv("SDL_AUDIODRIVER", oldDriver_->c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
    }

    // Log lines since the last look that name `file`.
    static std::vector<std::string> linesNaming(const std::string& file) {
        std::vector<std::string> out;
        // take() empties the whole log, so lines that name other files are dropped here too.
        for (const std::string& line : gv::Log::instance().take())
            if (line.find(file) != std::string::npos) out.push_back(line);
        return out;
    }

    // Empty means the variable was not set, which the destructor restores with unsetenv rather
    // than an empty value.
    std::optional<std::string> oldDriver_;
};

// The fixed seed gives the same bytes on every run.
std::string noise(std::size_t bytes) {
    std::mt19937 random(11);
    std::string out(bytes, '\0');
    for (char& c : out) c = static_cast<char>(random());
    return out;
}

TEST_F(SdlAudioTest, BadSoundFilesAreSaidOnceAndSkipped) {
    struct Case {
        const char* what;
        const char* file;
        std::optional<std::string> bytes;  // nullopt: the file is not there at all
        const char* says;
    };
    // The tag needs its explicit length of 10: built from the bare literal, the string would end
    // at the first zero byte, after 4.
    const Case cases[] = {
        {"missing", "nowhere.mp3", std::nullopt, "Sound not found: nowhere.mp3"},
        {"random bytes", "noise.mp3", noise(4000), "Sound not readable: noise.mp3"},
        {"empty", "empty.mp3", std::string(), "Sound not readable: empty.mp3"},
        {"a tag, then noise", "tagged.mp3", std::string("ID3\x03\0\0\0\0\0\x10", 10) + noise(3000),
         "Sound not readable: tagged.mp3"},
    };
    // An empty string still creates a file of no bytes, which must be reported as unreadable, not
    // as missing.
    for (const Case& c : cases)
        if (c.bytes) writeFile(c.file, *c.bytes);

    std::unique_ptr<gv::SdlAudio> audio = gv::SdlAudio::open();
    ASSERT_TRUE(audio->isOpen());
    ASSERT_EQ(audio->driver(), "dummy");
    gv::Log::instance().take();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio->preloadBackgroundMusic(c.file);
        audio->playBackgroundMusic(c.file, true);
        audio->pauseBackgroundMusic();
        audio->resumeBackgroundMusic();
        audio->playBackgroundMusic(c.file, false);
        audio->stopBackgroundMusic();
        // Three of the six calls above name the file, yet one line is expected.
        std::vector<std::string> said = linesNaming(c.file);
        ASSERT_EQ(said.size(), 1u) << "as music";
        EXPECT_NE(said.front().find(c.says), std::string::npos) << said.front();

        EXPECT_EQ(audio->playEffect(c.file), 0u);
        EXPECT_EQ(audio->playEffect(c.file), 0u);
        audio->stopEffect(0);
        audio->pauseAllEffects();
        audio->resumeAllEffects();
        said = linesNaming(c.file);
        // The same file is reported again here: once as music, once as an effect.
        ASSERT_EQ(said.size(), 1u) << "as an effect";
        EXPECT_NE(said.front().find(c.says), std::string::npos) << said.front();
    }

    // The game's own sounds still play beside the bad ones.
    const unsigned good = audio->playEffect("jiafen.mp3");
    EXPECT_GT(good, 0u);
    audio->stopEffect(good);
    audio->playBackgroundMusic("bkMusic.mp3", true);
    // Matching on the extension catches a complaint about either good sound.
    EXPECT_TRUE(linesNaming(".mp3").empty());
    audio->stopAllEffects();
}

TEST_F(SdlAudioTest, TheGameCallsGoOnThroughTheAudioModule) {
    writeFile("noise.mp3", noise(2000));
    std::unique_ptr<gv::SdlAudio> backend = gv::SdlAudio::open();
    ASSERT_TRUE(backend->isOpen());
    gv::Audio& audio = gv::Audio::instance();
    // Ownership moves to the singleton, so isOpen() had to be checked before this.
    audio.setBackend(std::move(backend));
    gv::Log::instance().take();

    audio.playBackgroundMusic("noise.mp3", true);
    EXPECT_EQ(audio.currentMusic(), "noise.mp3");  // the game's own view of what it asked for
    const unsigned angry = audio.playEffect("missing.mp3");
    EXPECT_EQ(angry, 0u);
    audio.stopEffect(angry);
    const unsigned coin = audio.playEffect("jiafen.mp3");
    EXPECT_GT(coin, 0u);
    audio.stopEffect(coin);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();

    const std::vector<std::string> journal = audio.takeJournal();
    // A failed effect is still journalled, with id 0.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "effect missing.mp3 #0"), journal.end());
    // Taken once and kept, because a second take would find nothing left for the second file.
    const std::vector<std::string> lines = gv::Log::instance().take();
    for (const char* file : {"noise.mp3", "missing.mp3"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(file) != std::string::npos; }), 1)
            << file;
}

// The volumes the game sets reach the mixer, scaled to its 0..128, and stay for what plays
// later: the next piece of music and every effect channel. Those set before the mixer was
// installed reach it when it is.
TEST_F(SdlAudioTest, VolumesReachTheMixerAndStayForLaterSounds) {
    gv::Audio& audio = gv::Audio::instance();
    audio.setMusicVolume(30);
    audio.setEffectsVolume(70);
    std::unique_ptr<gv::SdlAudio> backend = gv::SdlAudio::open();
    ASSERT_TRUE(backend->isOpen());
    audio.setBackend(std::move(backend));
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);
    EXPECT_EQ(Mix_Volume(0, -1), 90);

    struct Case {
        int asked;
        int music;  // on the mixer's scale
        int effects;
    };
    const Case cases[] = {{0, 0, 0}, {40, 51, 51}, {100, 128, 128}, {150, 128, 128}, {-5, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        audio.setMusicVolume(c.asked);
        audio.setEffectsVolume(c.asked);
        audio.playBackgroundMusic("bkMusic.mp3", true);
        const unsigned effect = audio.playEffect("jiafen.mp3");
        EXPECT_GT(effect, 0u);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.music);
        for (int channel = 0; channel < 16; ++channel) EXPECT_EQ(Mix_Volume(channel, -1), c.effects) << channel;
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
    }
}

}  // namespace
}  // namespace gvtest
