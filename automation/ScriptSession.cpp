#include "ScriptSession.h"

#include <cstdlib>

#include "Dump.h"
#include "ScreenshotTarget.h"
#include "ScriptError.h"
#include "ScriptParser.h"
#include "TouchInput.h"
#include "gv/Clock.h"
#include "gv/Director.h"

std::optional<Command> ScriptSession::parse(const std::string& text) {
    return ScriptParser::parseLine(text, ++lines_);
}

void ScriptSession::run(const std::string& text) {
    if (quit_) throw ScriptError(++lines_, "the run has ended (quit)");
    if (auto command = parse(text)) execute(*command);
}

void ScriptSession::execute(const Command& command) {
    using K = Command::Kind;
    if (command.kind == K::Launch && launched_) throw ScriptError(command.line, "the game is already launched");
    // Checked before the implicit launch, so a bad screenshot line starts nothing either.
    if (command.kind == K::Screenshot) {
        ScreenshotTarget::check(command);
        host_.checkScreenshot(command);
    }
    if (command.needsLaunch() && !launched_) launch();

    switch (command.kind) {
    case K::Date: gv::Clock::instance().setNow(command.time); break;
    case K::Seed:
        if (launched_) srand48(command.seed);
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
    case K::Back:
    case K::Key:
    case K::Pad: TouchInput::play(command, [this](unsigned frames) { ticks(frames); }); break;
    case K::Background: host_.enterBackground(); break;
    case K::Foreground: host_.enterForeground(); break;
    case K::Dump: host_.dump(Dump::build().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)); break;
    case K::Screenshot: host_.screenshot(command); break;
    case K::Quit:
        quit_ = true;
        host_.quit();
        break;
    }
}

void ScriptSession::launch() {
    launched_ = true;
    host_.launch();
    if (pendingSeed_) srand48(*pendingSeed_);
    pendingSeed_.reset();
    ticks(kLaunchFrames);
}

void ScriptSession::ticks(unsigned frames) {
    gv::Director& director = gv::Director::instance();
    // While in the background the director's frame loop is stopped: no game time passes.
    for (unsigned i = 0; i < frames; ++i) director.tick();
}
