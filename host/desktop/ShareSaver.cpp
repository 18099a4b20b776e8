/*
 * Saves the running scene as a picture file and shows a short note about it. A share code from the
 * game only sets a flag through request(); the work waits for afterFrame(), which calls save() and
 * then draws the note itself, as the note is not part of the scene. The folder functions are
 * separate from this and work from an Environment passed to them. close() has to run before the
 * object goes, because the installed host callback holds `this`.
 */
#include "ShareSaver.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "backends/headless/OffscreenRenderer.h"
#include "gv/Engine.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 800, kHeight = 480;  // the design size the game is laid out in
constexpr float kNoteFontSize = 18;
constexpr float kNoteBandHeight = 32;
constexpr float kNoteBandY = 440;

// Unset and empty come out alike, and the folder functions treat both as not given.
std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A value as xdg-user-dirs writes it: "$HOME/Pictures" or "/abs/path", in double quotes.
std::optional<fs::path> expandUserDir(std::string value, const std::string& home) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With home "/home/u", "$HOME/Pictures" leaves the rest "/Pictures" and gives
    // "/home/u/Pictures"; "$HOME" alone gives the home itself.
    if (value.rfind("$HOME", 0) == 0) {
        if (home.empty()) return std::nullopt;
        const std::string rest = value.substr(5);
        if (!rest.empty() && rest.front() != '/') return std::nullopt;  // "$HOMEX" names no folder
        return fs::path(home + rest).lexically_normal();
    }
    // A relative path is refused, since it would depend on the working directory.
    if (!value.empty() && value.front() == '/') return fs::path(value).lexically_normal();
    return std::nullopt;
}

std::string stamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

ShareSaver::Environment ShareSaver::Environment::fromProcess() {
    return {envOr("HOME"), envOr("XDG_CONFIG_HOME"), envOr("XDG_PICTURES_DIR"), envOr("XDG_DOCUMENTS_DIR")};
}

fs::path ShareSaver::picturesFolder(const Environment& env) {
    return userFolder(env, "XDG_PICTURES_DIR", env.picturesDir, "Pictures");
}

fs::path ShareSaver::documentsFolder(const Environment& env) {
    return userFolder(env, "XDG_DOCUMENTS_DIR", env.documentsDir, "Documents");
}

fs::path ShareSaver::userFolder(const Environment& env, const std::string& name, const std::string& fromEnvironment,
                                const char* fallback) {
    // A relative XDG_CONFIG_HOME is passed over in favour of ~/.config. With no home either, the
    // file is not looked for at all.
    fs::path config = !env.configHome.empty() && env.configHome.front() == '/' ? fs::path(env.configHome)
                      : !env.home.empty()                                     ? fs::path(env.home) / ".config"
                                                                               : fs::path();
    if (!config.empty()) {
        std::ifstream dirs(config / "user-dirs.dirs");
        std::optional<fs::path> found;
        for (std::string line; std::getline(dirs, line);) {
            const std::string key = name + "=";
            const auto start = line.find_first_not_of(" \t");
            // The key has to be the first thing after any blanks, so a line commented out with #
            // does not match.
            if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
            std::string value = line.substr(start + key.size());
            // For a value of nothing but blanks find_last_not_of gives npos, and npos + 1 is 0, so
            // the whole value is erased.
            value.erase(value.find_last_not_of(" \t\r") + 1);
            // A value that cannot be expanded leaves the folder found on an earlier line in place.
            if (auto folder = expandUserDir(value, env.home)) found = folder;  // the last one counts
        }
        if (found) return *found;
    }
    if (auto folder = expandUserDir(fromEnvironment, env.home)) return *folder;
    if (env.home.empty()) return {};
    return fs::path(env.home) / fallback;
}

ShareSaver::ShareSaver(fs::path folder) : folder_(std::move(folder)) {}

ShareSaver::~ShareSaver() { close(); }

void ShareSaver::close() {
    // Only a callback this object installed is taken away; one set by somebody else stays.
    if (answering_) gv::HostBridge::instance().setStaticIntCall(nullptr);
    answering_ = false;
    note_ = nullptr;
    noteLabel_ = nullptr;
    noteFramesLeft_ = 0;
}

void ShareSaver::answerHostCalls(std::function<bool(int code)> others) {
    answering_ = true;
    gv::HostBridge::instance().setStaticIntCall(
        [this, others](const std::string&, const std::string& method, const std::string&, int code) {
            // Other host methods are left unanswered here.
            if (method != "callBackPlayerStatus") return false;
            if (code == kShareStatus) request();
            else if (others) others(code);
            return true;
        });
}

std::optional<fs::path> ShareSaver::save(std::time_t now, std::string* error) const {
    auto fail = [&](const std::string& why) -> std::optional<fs::path> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (folder_.empty()) return fail("no pictures folder (HOME is not set)");
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec || !fs::is_directory(folder_)) return fail("cannot make " + folder_.string() + ": " + ec.message());

    // The scene is drawn again into a target of its own, so the picture is 800 x 480 whatever the
    // window's size.
    gv::OffscreenRenderer target(kWidth, kHeight);
    if (!target.ok()) return fail("the picture could not be drawn");
    gv::Director::instance().drawScene(target);
    target.present();

    // Never over an earlier picture: the first free name of this second.
    const std::string base = "Grillvane-" + stamp(now);
    fs::path path;
    // The first try has no number, the second ends in "-2". If all 999 names are taken, `path`
    // still holds the last one, and link() below fails instead of replacing it.
    for (int n = 1; n < 1000; ++n) {
        std::string name = base;
        if (n > 1) name.append(1, '-').append(std::to_string(n));
        path = folder_ / name.append(".png");
        if (!fs::exists(path, ec)) break;
    }
    // Written beside its name and renamed into place, so a failed write leaves no half picture;
    // link() fails rather than replace a file that appeared meanwhile.
    const fs::path temp = folder_ / ("." + base + ".tmp-" + std::to_string(::getpid()) + ".png");
    if (!target.savePng(temp.string())) {
        fs::remove(temp, ec);
        return fail("cannot write " + temp.string());
    }
    if (::link(temp.c_str(), path.c_str()) != 0) {
        // Kept before the removal, which may change errno.
        const int err = errno;
        fs::remove(temp, ec);
        return fail("cannot write " + path.string() + ": " + std::strerror(err));
    }
    // Drops only the temporary name; the file lives on under `path`, its second link.
    fs::remove(temp, ec);
    return path;
}

void ShareSaver::afterFrame(gv::Renderer& target, std::time_t now) {
    if (requested_) {
        // Cleared before saving, so a failed save is reported once and not tried again on every
        // frame.
        requested_ = false;
        std::string error;
        if (auto path = save(now, &error)) {
            gv::log("Share: saved the screen as %s", path->c_str());
            showNote("Picture saved: " + path->string());
        } else {
            gv::log("Share: the screen was not saved: %s", error.c_str());
            showNote("The picture could not be saved");
        }
    }
    if (!note_) return;
    // The save above is done before the note is drawn and renders only the scene, so no note
    // appears in a picture.
    note_->visit(target, gv::Affine{}, 255);
    // showNote() sets 180: this frame draws the note and leaves 179, and the 180th draw lets it
    // go.
    if (--noteFramesLeft_ <= 0) {
        note_ = nullptr;
        // The label belongs to the band just released, so this plain pointer must be cleared with
        // it.
        noteLabel_ = nullptr;
    }
}

std::string ShareSaver::noteText() const {
    return noteFramesLeft_ > 0 && noteLabel_ ? noteLabel_->textValue() : "";
}

void ShareSaver::showNote(const std::string& text) {
    gv::ColorLayer* band = gv::ColorLayer::create({0, 0, 0}, 190, kWidth, kNoteBandHeight);
    gv::Label* label = gv::Label::create(text, "Arial", kNoteFontSize);
    // An earlier note stays up if the new one cannot be made.
    if (!band || !label) return;
    band->setPosition(0, kNoteBandY);
    // Given in the band's own coordinates: (400, 16), half its width and half its height.
    label->setPosition(kWidth / 2.0f, kNoteBandHeight / 2);
    band->addChild(label);
    // Takes the place of a note still showing, and the count starts afresh.
    note_ = band;
    noteLabel_ = label;
    noteFramesLeft_ = kNoteFrames;
}
