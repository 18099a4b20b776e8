// Audio front and its recorder, the host bridge, the log and the clock.
#include <gtest/gtest.h>

#include <memory>

#include "gv/RecordingAudio.h"
#include "gv/Audio.h"
#include "gv/Clock.h"
#include "gv/EngineContext.h"
#include "gv/HostBridge.h"
#include "gv/Log.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Audio, JournalsEveryCallAndHandsOutIncreasingIds) {
    gv::EngineContext engine;
    gv::Audio& audio = gv::Audio::instance();
    // With no backend installed, the ids and journal lines checked below have to come from the
    // front itself.
    audio.setBackend(nullptr);
    // Throws away lines journalled before this point, since the list is later compared whole and
    // has to begin with the preload.
    audio.takeJournal();

    audio.preloadBackgroundMusic("bkMusic.mp3");
    audio.playBackgroundMusic("bkMusic.mp3", true);
    EXPECT_EQ(audio.currentMusic(), "bkMusic.mp3");
    EXPECT_TRUE(audio.musicLooping());
    // Starts a second track without stopping the first: the journal gets one "music gameStart.mp3
    // once" line and no "music stop" between the two.
    audio.playBackgroundMusic("gameStart.mp3", false);
    EXPECT_FALSE(audio.musicLooping());
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    unsigned first = audio.playEffect("jiafen.mp3");
    unsigned second = audio.playEffect("jiafen.mp3");
    audio.stopEffect(first);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    EXPECT_EQ(audio.currentMusic(), "");

    // The ids are compared as exact numbers, so counting has to start at 1 here. Playing the same
    // file twice still gives two ids, which lets stopEffect(first) name just one of them.
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(audio.takeJournal(),
              (Lines{"preload bkMusic.mp3", "music bkMusic.mp3 loop", "music gameStart.mp3 once", "music pause",
                     "music resume", "effect jiafen.mp3 #1", "effect jiafen.mp3 #2", "effect stop #1",
                     "effects pause all", "effects resume all", "effects stop all", "music stop"}));
    EXPECT_TRUE(audio.takeJournal().empty());
}

// Drives the recorder directly instead of through gv::Audio::instance(), so the paused flag, live
// ids and track name read back are what it works out from the calls alone.
TEST(Audio, RecorderKnowsWhatWouldBeHeard) {
    gv::EngineContext engine;
    gv::RecordingAudio recorder;
    recorder.playBackgroundMusic("bkMusic.mp3", true);
    recorder.pauseBackgroundMusic();
    EXPECT_TRUE(recorder.musicPaused());
    recorder.resumeBackgroundMusic();
    EXPECT_FALSE(recorder.musicPaused());
    unsigned a = recorder.playEffect("x.mp3");
    unsigned b = recorder.playEffect("y.mp3");
    recorder.stopEffect(a);
    EXPECT_EQ(recorder.liveEffects(), std::set<unsigned>{b});
    recorder.stopAllEffects();
    EXPECT_TRUE(recorder.liveEffects().empty());
    recorder.stopBackgroundMusic();
    EXPECT_EQ(recorder.music(), "");
}

// A volume is a setting of the run: journalled when it changes, taken to the nearest end when
// it is past one, and handed to a backend installed later (which starts at full volume).
TEST(Audio, VolumesReachTheBackendAndAreJournalledWhenTheyChange) {
    gv::EngineContext engine;
    gv::Audio& audio = gv::Audio::instance();
    audio.takeJournal();
    struct Case {
        int asked;
        int kept;
        Lines journal;
    };
    // The rows run in order on the same front, and each journal depends on the volume the row
    // before left. -20 becomes 0, which is already kept, so nothing is journalled; 250 becomes
    // 100, a change from 0, so both lines appear. Reordering rows changes the expected journals.
    const Case cases[] = {
        {100, 100, {}},  // the start's own volume: no call
        {40, 40, {"volume music 40", "volume effects 40"}},
        {40, 40, {}},
        {0, 0, {"volume music 0", "volume effects 0"}},
        {-20, 0, {}},
        {250, 100, {"volume music 100", "volume effects 100"}},
        {99, 99, {"volume music 99", "volume effects 99"}},
    };
    auto recorder = std::make_unique<gv::RecordingAudio>();
    // The raw pointer is taken before the move because ownership passes to the front. Use it only
    // until the next setBackend call replaces this recorder.
    gv::RecordingAudio* heard = recorder.get();
    audio.setBackend(std::move(recorder));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        audio.setMusicVolume(c.asked);
        audio.setEffectsVolume(c.asked);
        EXPECT_EQ(audio.musicVolume(), c.kept);
        EXPECT_EQ(audio.effectsVolume(), c.kept);
        EXPECT_EQ(heard->musicVolume(), c.kept);
        EXPECT_EQ(heard->effectsVolume(), c.kept);
        // Taking the journal in each round leaves the next row only its own lines. Music comes
        // before effects because the setters are called in that order.
        EXPECT_EQ(audio.takeJournal(), c.journal);
    }

    // 30 differs from the full volume a new backend starts at, so the later check on laterHeard
    // passes only if the front hands its kept volume over.
    audio.setMusicVolume(30);
    audio.setEffectsVolume(100);
    auto later = std::make_unique<gv::RecordingAudio>();
    gv::RecordingAudio* laterHeard = later.get();
    audio.setBackend(std::move(later));
    EXPECT_EQ(laterHeard->musicVolume(), 30);
    EXPECT_EQ(laterHeard->effectsVolume(), 100);
    // Clears the lines from the two volume changes above (99 to 30 and 99 to 100), so the next
    // check sees only what removing the backend might add.
    audio.takeJournal();
    audio.setBackend(nullptr);
    EXPECT_TRUE(audio.takeJournal().empty()) << "a new backend is no call of the game's";
    EXPECT_EQ(audio.musicVolume(), 30);
}

TEST(HostBridge, RecordsEveryCodeAndAnswersOnlyWhenAHostListens) {
    gv::EngineContext engine;
    gv::HostBridge& bridge = gv::HostBridge::instance();
    bridge.setStaticIntCall(nullptr);
    bridge.takeRecorded();
    EXPECT_FALSE(bridge.callStaticVoidIntMethod("com/Corvellum/Grillvane/Grillvane", "callBackPlayerStatus", "(I)V", 1));

    std::string heard;
    // The callback captures the local string by reference while the bridge is a shared instance,
    // so it has to be removed again before this test returns.
    bridge.setStaticIntCall([&](const std::string& cls, const std::string& method, const std::string& sig, int code) {
        heard = cls + " " + method + " " + sig + " " + std::to_string(code);
        return true;
    });
    EXPECT_TRUE(bridge.callStaticVoidIntMethod("com/Corvellum/Grillvane/Grillvane", "callBackPlayerStatus", "(I)V", 6));
    EXPECT_EQ(heard, "com/Corvellum/Grillvane/Grillvane callBackPlayerStatus (I)V 6");
    bridge.setStaticIntCall(nullptr);

    // Code 1 was answered with false as no host was listening, yet it is recorded, in call order,
    // beside the 6 that was delivered.
    EXPECT_EQ(bridge.takeRecorded(), (std::vector<int>{1, 6}));
    EXPECT_TRUE(bridge.takeRecorded().empty());
    // Taking the recorded codes does not shorten this list. The check is a lower bound because
    // codes from before the first take may be in it too.
    EXPECT_GE(bridge.allRecorded().size(), 2u);
}

TEST(Log, KeepsOneLinePerCallUntilTaken) {
    gv::EngineContext engine;
    gv::Log& log = gv::Log::instance();
    log.setEcho(false);
    log.take();
    // The trailing newline is not part of the kept line, as the comparison below shows.
    gv::log("diff: %d days\n", 3);
    // A long line has to come back whole, so formatting may not cut it at a smaller fixed buffer.
    gv::log("%s", std::string(2000, 'x').c_str());
    Lines lines = log.take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "diff: 3 days");
    EXPECT_EQ(lines[1], std::string(2000, 'x'));
    EXPECT_TRUE(log.take().empty());
}

TEST(Log, KeepsTheNewestLinesBetweenTakesAndSaysHowManyWent) {
    gv::EngineContext engine;
    gv::Log& log = gv::Log::instance();
    log.setEcho(false);
    log.take();
    const std::size_t written = gv::Log::kKeptLines + 25;
    for (std::size_t i = 0; i < written; ++i) gv::log("line %zu", i);
    Lines lines = log.take();
    ASSERT_EQ(lines.size(), gv::Log::kKeptLines + 1);
    EXPECT_EQ(lines.front(), "log: 25 earlier lines dropped");
    EXPECT_EQ(lines[1], "line 25");
    EXPECT_EQ(lines.back(), "line " + std::to_string(written - 1));

    // The count starts again after a take.
    gv::log("after");
    EXPECT_EQ(log.take(), Lines{"after"});
}

TEST(Clock, SetTimeMovesWithWholeSecondsOfFrames) {
    gv::EngineContext engine;
    gv::Clock& clock = gv::Clock::instance();
    std::tm evening{};
    evening.tm_year = 2026 - 1900;
    evening.tm_mon = 2;
    evening.tm_mday = 10;
    evening.tm_hour = 23;
    evening.tm_min = 59;
    evening.tm_sec = 59;
    evening.tm_isdst = -1;
    const std::time_t start = gv::Clock::makeTime(evening);
    clock.setNow(start);
    EXPECT_TRUE(clock.isSet());
    // 59 frames do not complete a second, but they are carried over: the single frame added next
    // makes 60 and moves the clock by one.
    clock.advanceFrames(59);
    EXPECT_EQ(clock.now(), start);
    clock.advanceFrames(1);
    EXPECT_EQ(clock.now(), start + 1);
    EXPECT_EQ(clock.localNow().tm_mday, 11);  // the shift crossed midnight
    EXPECT_EQ(clock.localNow().tm_hour, 0);

    clock.setNow(start);  // a new set time starts counting afresh
    EXPECT_EQ(clock.now(), start);

    clock.useSystemTime();
    EXPECT_FALSE(clock.isSet());
    // The two clock readings may fall on either side of a second's tick, so a difference of one is
    // accepted.
    EXPECT_LE(std::abs(clock.now() - std::time(nullptr)), 1);
}

}  // namespace
