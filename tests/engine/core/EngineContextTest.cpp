// The engine's run: what its end tears down, in which order, and that the next run starts from
// the defaults whatever the last one changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestEnv.h"
#include "gv/Backends.h"
#include "gv/MenuItemFont.h"

using namespace gv;

namespace {

using Calls = std::vector<std::string>;

// Logs before calling the base class, so the entry marks the start of the exit. log must be set
// before the scene can exit.
class ExitingScene : public Scene {
public:
    Calls* log = nullptr;
    void onExit() override {
        log->push_back("scene exits");
        Scene::onExit();
    }
};

class LeavingApp : public Application {
public:
    Calls* log = nullptr;
    std::uint64_t hook = 0;
    ~LeavingApp() override {
        // The director still answers: what the application owns may still let go of it.
        Director::instance().removeFrameHook(hook);
        // The text depends on whether a scene is still running, so an application destroyed too
        // early changes the entry itself as well as its place in the log.
        log->push_back(Director::instance().getRunningScene() ? "application goes, scene still on"
                                                               : "application goes");
    }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Only its address is used, as the identity of an observer.
const int kListener = 0;

// The engine creates this object itself and passes it nothing, so the log is reached through a
// static pointer that the test sets first.
struct KeptForTheRun : EngineContext::RunState {
    static inline Calls* log = nullptr;
    ~KeptForTheRun() override { log->push_back("what was kept goes"); }
};

}  // namespace

// The log is declared before the engine, so it outlives everything that writes to it during
// teardown.
TEST(EngineContext, TheEndTearsDownTheSceneThenTheApplicationThenWhatWasKept) {
    Calls log;
    std::optional<EngineContext> engine{std::in_place};
    auto* scene = makeAuto<ExitingScene>();
    scene->log = &log;
    Director::instance().runWithScene(scene);
    // The scene becomes the running one only on a tick; without it there would be no running scene
    // to exit.
    Director::instance().tick();
    auto app = std::make_unique<LeavingApp>();
    app->log = &log;
    // Gives the application something to remove from the director in its destructor.
    app->hook = Director::instance().addFrameHook([] {});
    engine->setApplication(std::move(app));
    KeptForTheRun::log = &log;
    // Asking for the state is enough to create it and have the engine keep it until the end of the
    // run.
    engine->runState<KeptForTheRun>();

    engine.reset();
    EXPECT_EQ(log, (Calls{"scene exits", "application goes", "what was kept goes"}));
    EXPECT_FALSE(EngineContext::exists());
}

TEST(EngineContext, TheNextRunStartsFromTheDefaultsWhateverTheLastChanged) {
    // change() is called in the first run and isDefault() in the one after it, so a case fails if
    // the setting outlives its run.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> isDefault;
    };
    // To cover another setting, add a row. Some checks act before they look: the log case says its
    // line again and expects to find it, as a memory carried over from the first run would
    // suppress it and leave the list empty.
    const std::vector<Case> cases = {
        {"the text items' plate", [] { MenuItemFont::setPlatePicture("RQTextItemPlate.png"); },
         [] { return MenuItemFont::platePicture().empty(); }},
        {"the text items' font", [] { MenuItemFont::setDefaultFontSize(12); },
         [] { return MenuItemFont::defaultFontSize() == 32; }},
        {"a line said once", [] { logOnce("said once a run"); },
         [] {
             logOnce("said once a run");
             return Log::instance().take() == std::vector<std::string>{"said once a run"};
         }},
        {"the folders", [] { Files::instance().setOverrideDir("/tmp"); },
         [] { return Files::instance().overrideDir().empty() && Files::instance().getWritablePath() == "./"; }},
        {"the sound", [] { Audio::instance().playBackgroundMusic("bkMusic.mp3", true); },
         [] { return Audio::instance().currentMusic().empty() && Audio::instance().takeJournal().empty(); }},
        {"the host's answers", [] { HostBridge::instance().callStaticVoidIntMethod("c", "m", "(I)V", 4); },
         [] { return HostBridge::instance().allRecorded().empty(); }},
        {"the clock", [] { Clock::instance().setNow(1000); }, [] { return !Clock::instance().isSet(); }},
        {"the director", [] {
             Director::instance().setOutputSize({2400, 1440});
             Director::instance().stopAnimation();
         },
         [] { return Director::instance().getArtScale() == 1 && Director::instance().isAnimating(); }},
        {"the preferences", [] { PreferenceStore::instance().setInt("someKey", 3); },
         [] { return PreferenceStore::instance().getInt("someKey", -1) == -1; }},
        {"an observer", [] { NotificationCenter::instance().addObserver(&kListener, "Heard", [](Ref*) {}); },
         [] { return NotificationCenter::instance().observerCount("Heard") == 0; }},
        {"the picture decoder", [] { DesktopMedia::install(); }, [] { return Backends::imageDecoder() == nullptr; }},
    };
    // Each case gets its own pair of runs, so one change can't hide or cause the failure of
    // another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<EngineContext> engine{std::in_place};
        Log::instance().setEcho(false);
        c.change();
        // The first run must be over before the next begins, because two contexts at once stop the
        // program.
        engine.reset();
        engine.emplace();
        Log::instance().setEcho(false);
        EXPECT_TRUE(c.isDefault());
    }
}

// EXPECT_DEATH runs its statement in a child process and matches the text against that process's
// error output, so the test program itself survives. No context may be alive here, or the first
// check would find a director and not die.
TEST(EngineContextDeathTest, TheEngineUsedOutsideARunOrASecondRunIsSaidAndStops) {
    EXPECT_DEATH(Director::instance(), "no engine context");
    EXPECT_DEATH(
        {
            EngineContext first;
            EngineContext second;
        },
        "a second engine context");
}
