#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace gv {

// The key/value preference store: bool, int and string values with defaults. Kept as one
// JSON file in the writable folder ("preferences.json"), written atomically (temporary file,
// fsync, rename) on flush(). A file that cannot be read or parsed is moved aside to
// "preferences.json.bad-<unix time>" (never deleted), one log line says so, and the defaults
// apply. Values of another type than asked read as the default.
class PreferenceStore {
public:
    static PreferenceStore& instance();
    static constexpr const char* kFileName = "preferences.json";

    // (Re)loads from the current writable folder; called by the host at start-up.
    void load();
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    // Writes the store now; returns false (and logs) when it could not be written.
    bool flush();
    const nlohmann::json& all() const { return values_; }
    void clearInMemory();

private:
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace gv
