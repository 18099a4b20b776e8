#pragma once
// What "Share" does in the desktop window: the screen as the player sees it is saved as a PNG
// in the user's pictures folder, the log says where, and a short note over the game says so
// for a few seconds.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "gv/Node.h"
#include "gv/Ref.h"

namespace gv {
class Renderer;
}

class ShareSaver {
public:
    static constexpr int kShareStatus = 10;      // the code the game sends when "Share" is chosen
    static constexpr int kNoteFrames = 3 * 60;   // how long the note stays, in frames

    // Where pictures go, from what the user's session says.
    struct Environment {
        std::string home;            // $HOME
        std::string configHome;      // $XDG_CONFIG_HOME, empty when unset
        std::string picturesDir;     // $XDG_PICTURES_DIR, empty when unset
        std::string documentsDir;    // $XDG_DOCUMENTS_DIR, empty when unset
        static Environment fromProcess();
    };
    // XDG_PICTURES_DIR as written in user-dirs.dirs (the config home's, else ~/.config's), else
    // from the environment, else ~/Pictures. Only "$HOME/..." and absolute paths count, as
    // xdg-user-dirs writes them; an empty answer when there is no home either.
    static std::filesystem::path picturesFolder(const Environment& env);
    // The same of XDG_DOCUMENTS_DIR, else ~/Documents: where the books are kept as a file.
    static std::filesystem::path documentsFolder(const Environment& env);

    explicit ShareSaver(std::filesystem::path folder);
    ~ShareSaver();  // stops answering the game's host calls if it did
    // Answers the game's status calls to its host from now on, taking the share code as a
    // request; `others` is asked of every other code (true: it answered).
    void answerHostCalls(std::function<bool(int code)> others = {});
    // Stops answering and lets go of the note; the window calls it before its renderer goes.
    void close();
    ShareSaver(const ShareSaver&) = delete;
    ShareSaver& operator=(const ShareSaver&) = delete;

    // A share asked for by the game: the picture is taken after the next frame is drawn, so it
    // shows the screen the player chose "Share" on.
    void request() { requested_ = true; }
    // The window calls this after drawing each frame, before presenting it: saves a requested
    // picture and draws the note over the frame while it lasts.
    void afterFrame(gv::Renderer& target, std::time_t now);

    // Draws the running scene at the design size and writes it as a new file in the folder
    // ("Grillvane-YYYYMMDD-HHMMSS.png", "-2" and so on when that name is taken; the folder is
    // made when missing). The path written, or nothing, with the reason in *error.
    std::optional<std::filesystem::path> save(std::time_t now, std::string* error = nullptr) const;

    // The note on screen now, empty when none.
    std::string noteText() const;

private:
    // A user folder as xdg-user-dirs names it: `key` in user-dirs.dirs, else `fromEnvironment`,
    // else `fallback` in the home.
    static std::filesystem::path userFolder(const Environment& env, const std::string& key,
                                            const std::string& fromEnvironment, const char* fallback);
    void showNote(const std::string& text);

    std::filesystem::path folder_;
    bool answering_ = false;
    bool requested_ = false;
    int noteFramesLeft_ = 0;
    gv::RefPtr<gv::Node> note_;
    gv::Node* noteLabel_ = nullptr;  // owned by note_
};
