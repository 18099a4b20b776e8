#pragma once
// What the opening view's Export and Import do in the desktop window. Export keeps the books
// as a new file in the documents folder (XDG_DOCUMENTS_DIR, found as Share finds the pictures
// folder, made when missing), "Grillvane-books-YYYYMMDD-HHMMSS.gvbooks"; the log and a note on
// the view say where. Import takes the newest such file there (SDL has no file chooser); a file
// dropped on the window and the one --import names are offered the same way. A file is taken
// in on the opening view only, once the player says Replace there.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class BooksMover {
public:
    explicit BooksMover(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The game's host codes of Export and Import; true when it was one of them. Each is carried
    // out after the frame it came in (afterFrame), out of the game's own handling of the tap.
    bool hostCode(int code);
    // A file dropped on the window: offered after this frame.
    void dropped(const std::string& path) { dropped_ = path; }
    // Offered as soon as the opening view is on show (--import).
    void importWhenOpen(const std::string& path) { atOpening_ = path; }
    // The window calls this after the frames of each turn of its loop.
    void afterFrame(std::time_t now);

    // Writes the bytes as a new books file of this moment in the folder (made when missing),
    // never over another ("-2" and so on); the path, or nothing with the reason in `error`.
    std::optional<std::filesystem::path> save(const std::vector<unsigned char>& bytes, std::time_t now,
                                              std::string& error) const;
    // The newest books file there (by its time, then its name); nothing with why in `why`.
    std::optional<std::filesystem::path> newest(std::string& why) const;

private:
    void exportBooks(std::time_t now);
    void importFrom(const std::filesystem::path& path);

    std::filesystem::path folder_;
    bool exportAsked_ = false, importAsked_ = false;
    std::string dropped_, atOpening_;
};
