#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace gv {

// The key/value preference store: bool, int and string values with defaults. Kept as one
// JSON file in the writable folder ("preferences.json"), written atomically (temporary file,
// fsync, rename) on flush(). A write that would put the same bytes into the file the store
// last left there is skipped, so saving unchanged values costs no disk write. A file that
// cannot be read or parsed (garbage, cut short, empty, not an object, not a regular file,
// larger than kMaxFileBytes, nested deeper than kMaxDepth) is moved aside to
// "preferences.json.bad-<unix time>" (never deleted, never opened when it is not a regular
// file), one log line says so, and the defaults apply. Values of another type
// than asked read as the default. Temporary files an interrupted write left behind are
// removed when the store is loaded.
class PreferenceStore {
public:
    static PreferenceStore& instance();
    static constexpr const char* kFileName = "preferences.json";
    // A store of settings is a few hundred bytes of keys and plain values: a file past this
    // size is not one, and is not read at all.
    static constexpr long long kMaxFileBytes = 1 << 20;
    // Values nested deeper than this are refused: writing or showing a deeper value would
    // recurse once per level.
    static constexpr int kMaxDepth = 64;

    // (Re)loads from the current writable folder; called by the host at start-up.
    void load();
    // The text of a store's file as load() takes it: whole JSON, an object, nested no deeper
    // than kMaxDepth, not empty. Nothing when it is not, with why in `why` ("is empty", ...).
    static std::optional<nlohmann::json> parse(const std::string& text, std::string& why);
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    // A value that is a copy of something kept durably elsewhere: it goes out with the next
    // write, but on its own it never makes flush() sync.
    void setCopy(const std::string& key, int value);
    // A key's default value, put in the file for its readers; like a copy it needs no sync of
    // its own (lost, it is the default again).
    void setDefault(const std::string& key, bool value);
    void erase(const std::string& key);
    // Makes every setting durable now (synced file and folder); when only copies or defaults
    // changed since the last synced write, they are written without a sync, and when nothing
    // changed, nothing is written. Returns false (and logs, once until a write succeeds again) when it
    // could not be written.
    bool flush();
    // Writes the store atomically when it differs from the file, but leaves the sync to the
    // system. A kill never leaves the file half-written.
    bool flushLazily();
    // Keeps the loaded file aside as damaged (one log line: the file, `why`, `consequence`)
    // while its values stay in memory; the next flush writes a new file.
    void setAsideDamaged(const std::string& why, const std::string& consequence);
    const nlohmann::json& all() const { return values_; }
    void clearInMemory();

private:
    // What the file holds as this store last wrote or read it, and the file's identity then;
    // `written` is false when the store knows of no file it can leave as it is.
    struct FileImage {
        bool written = false;
        std::string text;
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedNs = 0;
    };
    bool write(bool sync);
    void set(const std::string& key, nlohmann::json value, bool needsSync);
    bool fileHolds(const std::string& path, const std::string& text) const;
    void remember(int fd, const std::string& text);
    nlohmann::json values_ = nlohmann::json::object();
    FileImage onDisk_;
    bool settingsUnsynced_ = false;  // a setting changed since the file was last synced
    bool saidWriteFailed_ = false;
};

}  // namespace gv
