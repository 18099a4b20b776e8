/*
 * Carries out script commands on the game, keeping the line count and whether the game was
 * launched or told to quit. run numbers and parses a line; execute then makes the checks that must
 * precede a launch, launches if the command needs the game, and passes the work to the clock, the
 * touch player, the books or the host. Waits, swipes and the launch itself all run their frames
 * through ticks. What this code refuses is thrown as a ScriptError with the line's number.
 */
#include "ScriptSession.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Dump.h"
#include "ScreenshotTarget.h"
#include "ScriptError.h"
#include "ScriptParser.h"
#include "TouchInput.h"
#include "app/BooksTransfer.h"
#include "gv/Clock.h"
#include "gv/Director.h"

std::optional<Command> ScriptSession::parse(const std::string& text) {
    // Counted before parsing, so blank and bad lines keep later numbers right. The first line is
    // 1, the one number for which the parser skips a byte-order mark.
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
        // Before the launch the seed is only held, and launch() applies it after the host's
        // start-up; of several held seeds the last one counts.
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
    case K::Dump: host_.dump(Dump::line()); break;
    case K::Screenshot: host_.screenshot(command); break;
    case K::Export: exportBooks(command); break;
    case K::Import: importBooks(command); break;
    case K::Quit:
        quit_ = true;
        host_.quit();
        break;
    }
}

// As the opening view's Export, into the named file: written beside it and renamed over it.
void ScriptSession::exportBooks(const Command& command) {
    const BooksTransfer::Export file = BooksTransfer::exportBooks();
    if (!file.refusal.empty()) throw ScriptError(command.line, "cannot export the books: " + file.refusal);
    const std::string temp = command.path + ".tmp";
    errno = 0;
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    bool written = out && std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) == file.bytes.size();
    if (out && std::fclose(out) != 0) written = false;
    // The rename is tried only after a full write and a successful close, so a failed write leaves
    // an existing file at the path as it was.
    if (!written || std::rename(temp.c_str(), command.path.c_str()) != 0) {
        // Saved first, because remove may change errno.
        const int err = errno;
        std::remove(temp.c_str());
        throw ScriptError(command.line, "cannot write " + command.path + ": " + std::strerror(err));
    }
    BooksTransfer::sayExported(file, command.path);
}

// As a file the player brings: offered to the opening view, which shows what it holds or why
// it is refused.
void ScriptSession::importBooks(const Command& command) {
    std::vector<unsigned char> bytes;
    std::string refusal;
    // The file is read before the view is looked at, so an unreadable file is reported as that on
    // any view.
    if (!BooksTransfer::readFile(command.path, bytes, refusal)) throw ScriptError(command.line, refusal);
    if (!BooksTransfer::openingView())
        throw ScriptError(command.line, "books are taken in on the opening view only (" + command.path + ")");
    BooksTransfer::offer(bytes, command.path);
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
