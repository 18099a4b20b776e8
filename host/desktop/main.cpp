// The desktop program: the game in a window, or the headless automation runner.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "CommandLine.h"
#include "DataFolder.h"
#include "DemoApp.h"
#include "Dump.h"
#include "EndSignals.h"
#include "ExitCode.h"
#include "HeadlessRunner.h"
#include "Playtest.h"
#include "ScriptInput.h"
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

// A player who started the window from a menu sees no terminal: what stops the game before its
// window opens is also shown in a message box.
int refuse(bool window, int code, const std::string& message) {
    fail(code, message);
    std::string why;
    if (window && !WindowModule::tell("The game cannot start: " + message + ".", why))
        std::fprintf(stderr, "grillvane: (the message could not be shown in a window: %s)\n", why.c_str());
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
    if (!dumps || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return fail(ExitCode::kFault, "cannot set up the dump output");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::optional<gv::RendererChoice::Mode> renderer;
    gv::RendererChoice::Mode asked = gv::RendererChoice::Mode::Software;
    if (!options.renderer.empty() && gv::RendererChoice::parse(options.renderer, asked)) renderer = asked;
    HeadlessRunner runner(game, dumps, renderer);
    int code = ExitCode::kDone;
    try {
        if (playtest.any() && !options.scriptGiven) {
            // The bot and the monkey need no script.
        } else if (options.script == "-") {
            ScriptInput input(STDIN_FILENO);
            std::istream in(&input);
            code = runner.run(in, "<stdin>", false);
        } else {
            std::error_code ec;
            if (std::filesystem::is_directory(options.script, ec))
                return fail(ExitCode::kBadInput, "cannot read the script " + options.script + ": it is a folder");
            const int fd = ::open(options.script.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return fail(ExitCode::kBadInput, "cannot read the script " + options.script + ": " + std::strerror(errno));
            ScriptInput input(fd);
            std::istream in(&input);
            code = runner.run(in, options.script, true);
        }
        if (code == ExitCode::kDone && playtest.any() && !EndSignals::received()) {
            // They play the launched game, after the script.
            Command launch;
            launch.kind = Command::Kind::Launch;
            if (!runner.launched()) runner.execute(launch);
            code = playtest.run(game, dumps);
        }
    } catch (const EndSignals::Received&) {
        // Told to end between two frames: the run ends below, as at `quit`.
    }
    runner.finish();
    std::fclose(dumps);
    return EndSignals::received() ? EndSignals::exitCode() : code;
}

int runInWindow(GameSession& game, const CommandLine& options) {
    game.readPreferences();
    WindowOptions window;
    window.game = &game;
    window.width = options.width;
    window.height = options.height;
    window.sizeGiven = options.sizeGiven;
    window.maxFrames = options.maxFrames;
    window.renderer = options.renderer;
    window.importFile = options.importFile;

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
            return refuse(true, ExitCode::kBadInput, "cannot write the recording " + options.record + ": " + std::strerror(errno));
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
            std::printf("%s\n", Dump::line().c_str());
            std::fflush(stdout);
        }
        game.end();
    };
    window.toldToEnd = [] { return EndSignals::received() != 0; };
    const int code = WindowModule::run(window);
    return EndSignals::received() ? EndSignals::exitCode() : code;
}

}  // namespace

int main(int argc, char** argv) {
    EndSignals::install();
    std::string error;
    auto parsed = CommandLine::parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "grillvane: %s\n%s", error.c_str(), CommandLine::usage());
        return ExitCode::kBadInput;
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
        return ExitCode::kDone;
    }
    if (options.version) {
        std::printf("%s\n", CommandLine::versionLine().c_str());
        return 0;
    }
    if (options.demo && !options.headless) return fail(ExitCode::kBadInput, "--demo runs headless only");
    if (playtest.any() && (!options.headless || options.demo))
        return fail(ExitCode::kBadInput, "--autoplay and --monkey play the game headless (--headless, no --demo)");
    const bool window = !options.headless;

    if (window) {
        // Before anything is read or made: with no display the game would play on unseen.
        std::string why;
        switch (WindowModule::display(why)) {
        case WindowModule::Display::Reachable: break;
        case WindowModule::Display::None: {
            const bool unset = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
            return fail(ExitCode::kNoDisplay,
                        "there is no display to open a window on (" +
                            (unset ? std::string("neither DISPLAY nor WAYLAND_DISPLAY is set") : why) +
                            "); grillvane --headless plays without one");
        }
        case WindowModule::Display::ModuleMissing: return fail(ExitCode::kFault, why);
        }
    }
    std::error_code ec;
    std::string resources = options.resDir.empty() ? CommandLine::findResources() : options.resDir;
    if (resources.empty())
        return refuse(window, ExitCode::kFault,
                      "cannot find the game's resources (res/ beside the program); pass --res-dir DIR");
    if (!std::filesystem::is_directory(resources, ec)) return refuse(window, ExitCode::kBadInput, "no resource folder " + resources);
    if (!options.overrideDir.empty() && !std::filesystem::is_directory(options.overrideDir, ec))
        return refuse(window, ExitCode::kBadInput, "no override folder " + options.overrideDir);
    std::string data = options.dataDir;
    if (data.empty()) data = DataFolder::defaultFor(DataFolder::Environment::fromProcess());
    if (data.empty())
        return refuse(window, ExitCode::kBadInput,
                      "cannot find your home folder for the game's books (HOME is not set and the password database "
                      "has no home for you); pass --data-dir DIR");
    std::filesystem::create_directories(data, ec);
    if (std::error_code look; !std::filesystem::is_directory(data, look)) {
        const std::string cause = std::filesystem::exists(data, look) ? "it is not a folder"
                                  : ec                                  ? ec.message()
                                                                        : "it cannot be made";
        return refuse(window, ExitCode::kBadInput, "cannot use the data folder " + data + ": " + cause);
    }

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
    switch (game.refused()) {
    case GameSession::Refusal::None: break;
    case GameSession::Refusal::OpenElsewhere: return refuse(window, ExitCode::kOpenElsewhere, game.refusal());
    case GameSession::Refusal::FolderUnusable: return refuse(window, ExitCode::kBadInput, game.refusal());
    }
    return options.headless ? runHeadless(game, options, playtest) : runInWindow(game, options);
}
