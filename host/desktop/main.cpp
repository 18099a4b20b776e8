// The desktop program: the game in a window, or the headless automation runner.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include <unistd.h>

#include "CommandLine.h"
#include "DemoApp.h"
#include "Dump.h"
#include "HeadlessRunner.h"
#include "Playtest.h"
#include "ScriptRecorder.h"
#include "WindowModule.h"
#include "app/GameSession.h"
#include "backends/media/DesktopMedia.h"
#include "gv/Engine.h"

namespace {

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "grillvane: %s\n", message.c_str());
    return code;
}

template <class Options>
concept HasLaunchHook = requires(Options options) { options.onLaunched = std::function<void()>(); };

// A window that reports the end of its launch lets the recording's seed take over exactly
// where a replay's does; without that hook the seed equals the clock the launch seeds from.
template <class Options>
void whenLaunched(Options& options, std::function<void()> hook) {
    if constexpr (HasLaunchHook<Options>) options.onLaunched = std::move(hook);
}

int runHeadless(GameSession& game, const CommandLine& options, const Playtest& playtest) {
    // Dumps own the real stdout; anything else written to stdout (the game's own prints)
    // goes to stderr, so a program reading the dumps sees nothing but dump lines.
    const int dumpFd = ::dup(STDOUT_FILENO);
    std::FILE* dumps = dumpFd >= 0 ? ::fdopen(dumpFd, "w") : nullptr;
    if (!dumps || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return fail(1, "cannot set up the dump output");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::optional<gv::RendererChoice::Mode> renderer;
    gv::RendererChoice::Mode asked = gv::RendererChoice::Mode::Software;
    if (!options.renderer.empty() && gv::RendererChoice::parse(options.renderer, asked)) renderer = asked;
    HeadlessRunner runner(game, dumps, renderer);
    int code = 0;
    if (playtest.any() && !options.scriptGiven) {
        // The bot and the monkey need no script.
    } else if (options.script == "-") {
        code = runner.run(std::cin, "<stdin>", false);
    } else {
        std::error_code ec;
        if (std::filesystem::is_directory(options.script, ec))
            return fail(2, "cannot read the script " + options.script + ": it is a folder");
        std::ifstream file(options.script);
        if (!file) return fail(2, "cannot read the script " + options.script + ": " + std::strerror(errno));
        code = runner.run(file, options.script, true);
    }
    if (code == 0 && playtest.any()) {
        // They play the launched game, after the script.
        Command launch;
        launch.kind = Command::Kind::Launch;
        if (!runner.launched()) runner.execute(launch);
        code = playtest.run(game, dumps);
    }
    runner.finish();
    std::fclose(dumps);
    return code;
}

int runInWindow(GameSession& game, const CommandLine& options) {
    game.readPreferences();
    WindowOptions window;
    window.game = &game;
    window.width = options.width;
    window.height = options.height;
    window.maxFrames = options.maxFrames;
    window.renderer = options.renderer;

    ScriptRecorder recorder;
    const bool recording = !options.record.empty();
    const std::time_t start = std::time(nullptr);
    const long seed = static_cast<long>(start);
    whenLaunched(window, [recording, seed] {
        if (recording) srand48(seed);
        // As a headless launch does: the first frame puts the first scene on before any input
        // is read, so an early click reaches the game in the window and in a replay alike.
        for (unsigned i = 0; i < ScriptSession::kLaunchFrames; ++i) gv::Director::instance().tick();
    });
    if (recording) {
        // The recorded run keeps the game's clock on its frames, as the replay will.
        gv::Clock::instance().setNow(start);
        if (!recorder.open(options.record, start, seed))
            return fail(2, "cannot write the recording " + options.record + ": " + std::strerror(errno));
        auto frame = [] { return gv::Director::instance().getTotalFrames(); };
        window.onTouch = [&recorder, frame](gv::TouchPhase phase, float x, float y) { recorder.touch(phase, x, y, frame()); };
        window.onBack = [&recorder, frame] { recorder.back(frame()); };
        window.onKey = [&recorder, frame](const std::string& name, bool shift) { recorder.key(name, shift, frame()); };
        window.onPad = [&recorder, frame](const char* button) { recorder.pad(button, frame()); };
        window.onLifecycle = [&recorder, frame](bool background) { recorder.lifecycle(background, frame()); };
    }
    window.onQuit = [&recorder, &game] {
        if (recorder.isOpen()) {
            recorder.finish(gv::Director::instance().getTotalFrames());
            // The state the replay's final dump must match.
            std::printf("%s\n", Dump::build().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
            std::fflush(stdout);
        }
        game.end();
    };
    return WindowModule::run(window);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = CommandLine::parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "grillvane: %s\n%s", error.c_str(), CommandLine::usage());
        return 2;
    }
    const CommandLine& options = *parsed;
    Playtest playtest;
    playtest.autoplaySeconds = options.autoplaySeconds;
    playtest.autoplay = {options.autoplayMode, options.autoplayType,
                         options.autoplayInput == "keys"  ? Autoplay::Input::Keys
                         : options.autoplayInput == "pad" ? Autoplay::Input::Pad
                                                          : Autoplay::Input::Taps};
    if (options.monkeyEvents) playtest.monkey = Monkey::Options{*options.monkeyEvents, options.monkeySeed};
    if (options.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (options.demo && !options.headless) return fail(2, "--demo runs headless only");
    if (playtest.any() && (!options.headless || options.demo))
        return fail(2, "--autoplay and --monkey play the game headless (--headless, no --demo)");

    std::error_code ec;
    std::string resources = options.resDir.empty() ? CommandLine::findResources() : options.resDir;
    if (resources.empty())
        return fail(1, "cannot find the game's resources (res/ beside the program); pass --res-dir DIR");
    if (!std::filesystem::is_directory(resources, ec)) return fail(2, "no resource folder " + resources);
    if (!options.overrideDir.empty() && !std::filesystem::is_directory(options.overrideDir, ec))
        return fail(2, "no override folder " + options.overrideDir);
    const std::string data = options.dataDir.empty() ? CommandLine::defaultDataDir() : options.dataDir;
    std::filesystem::create_directories(data, ec);
    if (!std::filesystem::is_directory(data, ec)) return fail(2, "cannot use the data folder " + data);

    GameSession::Setup setup;
    setup.resourceDir = resources;
    setup.overrideDir = options.overrideDir;
    setup.writableDir = data;
    setup.imageDecoder = gv::DesktopMedia::imageDecoder();
    setup.fontRasterizer = gv::DesktopMedia::fontRasterizer();
    // A booking's sync runs beside the frame loop; the booking is said stored once it returns.
    setup.logSyncedBehind = true;
    if (options.demo) setup.application = [] { return std::make_unique<DemoApp>(); };
    GameSession game(std::move(setup));  // the run: it ends when main returns
    return options.headless ? runHeadless(game, options, playtest) : runInWindow(game, options);
}
