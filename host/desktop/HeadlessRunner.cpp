#include "HeadlessRunner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Dump.h"
#include "OffscreenModule.h"
#include "ScriptError.h"
#include "ScriptParser.h"
#include "ScreenshotTarget.h"
#include "TouchInput.h"
#include "app/GameSession.h"
#include "backends/headless/OffscreenTarget.h"
#include "gv/Engine.h"

HeadlessRunner::HeadlessRunner(GameSession& session, std::FILE* dumps, std::optional<gv::RendererChoice::Mode> renderer)
    : session_(session), dumps_(dumps), rendererMode_(renderer) {}

HeadlessRunner::~HeadlessRunner() { finish(); }

void HeadlessRunner::finish() {
    if (finished_) return;
    finished_ = true;
    if (!launched()) return;
    session_.end();
    renderer_.reset();
}

bool HeadlessRunner::launched() const { return session_.launched(); }

int HeadlessRunner::run(std::istream& in, const std::string& name, bool checkFirst) {
    auto report = [&](const ScriptError& error) {
        std::fprintf(stderr, "grillvane: %s line %d: %s\n", name.c_str(), error.line(), error.what());
        return 2;
    };
    std::string text;
    int line = 0;
    try {
        if (checkFirst) {
            std::vector<Command> script;
            while (std::getline(in, text))
                if (auto command = ScriptParser::parseLine(text, ++line)) script.push_back(std::move(*command));
            if (in.bad()) {
                std::fprintf(stderr, "grillvane: cannot read %s after line %d\n", name.c_str(), line);
                return 2;
            }
            for (const Command& command : script) {
                execute(command);
                if (quit_) break;
            }
        } else {
            while (!quit_ && std::getline(in, text))
                if (auto command = ScriptParser::parseLine(text, ++line)) execute(*command);
        }
    } catch (const ScriptError& error) {
        return report(error);
    }
    return 0;
}

void HeadlessRunner::execute(const Command& command) {
    using K = Command::Kind;
    if (command.kind == K::Launch && launched()) throw ScriptError(command.line, "the game is already launched");
    // Checked before the implicit launch, so a bad screenshot line starts nothing either.
    if (command.kind == K::Screenshot) ScreenshotTarget::check(command);
    if (command.needsLaunch() && !launched()) launch();

    switch (command.kind) {
    case K::Date: gv::Clock::instance().setNow(command.time); break;
    case K::Seed:
        if (launched()) srand48(command.seed);
        else pendingSeed_ = command.seed;
        break;
    case K::Launch: break;  // done above
    case K::Wait:
    case K::Frames: ticks(command.frames); break;
    case K::Tap:
    case K::Down:
    case K::Move:
    case K::Up:
    case K::Swipe:
    case K::Back: TouchInput::play(command, [this](unsigned frames) { ticks(frames); }); break;
    case K::Background: session_.enterBackground(); break;
    case K::Foreground: session_.enterForeground(); break;
    case K::Dump: printDump(); break;
    case K::Screenshot: screenshot(command); break;
    case K::Quit: quit_ = true; break;
    }
}

void HeadlessRunner::launch() {
    GameSession::Launch launch;
    launch.width = kWidth;
    launch.height = kHeight;
    launch.seed = std::exchange(pendingSeed_, std::nullopt);
    launch.firstFrames = kLaunchFrames;
    session_.launch(std::move(launch));
}

void HeadlessRunner::ticks(unsigned frames) {
    gv::Director& director = gv::Director::instance();
    // While in the background the director's frame loop is stopped: no game time passes.
    for (unsigned i = 0; i < frames; ++i) director.tick();
}

void HeadlessRunner::screenshot(const Command& command) {
    if (!renderer_) {
        gv::RendererChoice choice;
        std::string error;
        renderer_ = OffscreenModule::open(rendererMode_.value_or(gv::RendererChoice::Mode::Software), kWidth, kHeight,
                                          choice, error);
        if (!renderer_) throw ScriptError(command.line, error);
        if (rendererMode_) gv::log("%s", choice.reason.c_str());
    }
    // Written beside the target and renamed over it, so a failed write leaves no half picture.
    const std::string temp = command.path + ".tmp-" + std::to_string(::getpid());
    std::string error;
    errno = 0;
    if (!renderer_->saveScene(temp, command.scale, error)) {
        if (errno) error = std::strerror(errno);
        ::unlink(temp.c_str());
        throw ScriptError(command.line, "cannot write " + command.path + ": " + error);
    }
    if (std::rename(temp.c_str(), command.path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw ScriptError(command.line, "cannot write " + command.path + ": " + std::strerror(err));
    }
}

void HeadlessRunner::printDump() {
    const std::string line = Dump::build().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(line.c_str(), dumps_);
    std::fputc('\n', dumps_);
    std::fflush(dumps_);
}
