#include "gv/PreferenceStore.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "gv/Files.h"
#include "gv/Log.h"

namespace gv {

namespace {

std::string storePath() { return Files::instance().getWritablePath() + PreferenceStore::kFileName; }

// A free name beside the store for a file that could not be used; an older one is never
// overwritten, so every damaged copy stays for a look.
std::string asideName(const std::string& path) {
    std::string base = path + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

void moveAside(const std::string& path, const char* why) {
    std::string aside = asideName(path);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        log("PreferenceStore: %s %s; moved it aside to %s and using the defaults", PreferenceStore::kFileName,
            why, std::filesystem::path(aside).filename().c_str());
    } else {
        log("PreferenceStore: %s %s and could not be moved aside (%s); using the defaults",
            PreferenceStore::kFileName, why, std::strerror(errno));
    }
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

PreferenceStore& PreferenceStore::instance() {
    static PreferenceStore store;
    return store;
}

void PreferenceStore::load() {
    values_ = nlohmann::json::object();
    const std::string path = storePath();
    std::error_code ec;
    auto status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;  // first run: defaults

    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (!std::filesystem::is_regular_file(path, ec) || !in || !(text << in.rdbuf())) {
        in.close();
        moveAside(path, "cannot be read");
        return;
    }
    in.close();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        moveAside(path, "is not a JSON object of preferences");
        return;
    }
    values_ = std::move(parsed);
}

bool PreferenceStore::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : defaultValue;
}

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(v) : defaultValue;
    }
    if (it->is_number_integer()) {
        auto v = it->get<std::int64_t>();
        return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : defaultValue;
    }
    return defaultValue;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void PreferenceStore::setBool(const std::string& key, bool value) { values_[key] = value; }

void PreferenceStore::setInt(const std::string& key, int value) { values_[key] = value; }

void PreferenceStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }

bool PreferenceStore::flush() {
    const std::string dir = Files::instance().getWritablePath();
    const std::string path = dir + kFileName;
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    // Replacement characters instead of an exception for a string that is not UTF-8: the file
    // must be written whatever a caller stored.
    const std::string text = values_.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("PreferenceStore: cannot write %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        if (ok) err = errno;
        ::unlink(temp.c_str());
        log("PreferenceStore: cannot write %s: %s", path.c_str(), std::strerror(err));
        return false;
    }
    if (!syncDir(dir)) {
        log("PreferenceStore: %s written but its folder could not be synced: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void PreferenceStore::clearInMemory() { values_ = nlohmann::json::object(); }

}  // namespace gv
