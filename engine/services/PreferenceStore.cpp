/*
 * Keeps the settings as one JSON object in memory and as one file that is replaced whole. load()
 * fills values_ from the file and moves whatever it cannot use aside, so the run goes on with an
 * empty object. The setters change memory alone; flush() and flushLazily() both end in write(),
 * which puts the text in a temporary file and renames it over the store. Two members steer that:
 * onDisk_ describes the file last read or written, so a lazy write can be skipped, and
 * settingsUnsynced_ tells whether a change still waits for an fsync.
 */
#include "gv/PreferenceStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gv/Files.h"
#include "gv/Log.h"

namespace gv {

namespace {

// Joined without a separator, so the writable path has to end in one; write() builds its path the
// same way.
std::string storePath() { return Files::instance().getWritablePath() + PreferenceStore::kFileName; }

// A free name beside the store for a file that could not be used; an older one is never
// overwritten, so every damaged copy stays for a look.
std::string asideName(const std::string& path) {
    // Two files set aside within one second share the base: the first becomes ".bad-100", the next
    // ".bad-100-1", then ".bad-100-2".
    std::string base = path + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    // The link itself is looked at, not its target, so a link to nothing also counts as taken.
    // rename() would replace it without a word.
    for (int n = 1; std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Moves the file (or whatever stands there) aside without opening it.
void moveAside(const std::string& path, const std::string& why, const std::string& consequence) {
    std::string aside = asideName(path);
    // The new name is in the same folder, so this is a plain rename within one file system, and a
    // link is moved as a link while its target stays put.
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        log("PreferenceStore: %s %s; kept it as %s, %s", PreferenceStore::kFileName, why.c_str(),
            std::filesystem::path(aside).filename().c_str(), consequence.c_str());
    } else {
        log("PreferenceStore: %s %s and could not be moved aside (%s); %s", PreferenceStore::kFileName, why.c_str(),
            std::strerror(errno), consequence.c_str());
    }
}

constexpr const char* kDefaultsApply = "the settings start from their defaults";

// What stands at the path when it is not a regular file (or a link to one); empty when it is.
std::string notRegular(const std::string& path) {
    struct stat st {};
    // Empty here means that nothing could be looked at, so load() checks for a missing file before
    // it asks.
    if (::lstat(path.c_str(), &st) != 0) return {};
    // For a link, stat() overwrites st with the target's data, and the tests below then judge the
    // target.
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return "is a link to nothing";
    if (S_ISREG(st.st_mode)) return {};
    return S_ISDIR(st.st_mode) ? "is a folder" : S_ISFIFO(st.st_mode) ? "is a pipe" : "is not a regular file";
}

// Removes "<file>.tmp-<pid>" files an interrupted write left in the folder.
void removeLeftoverTemporaries(const std::string& dir) {
    std::error_code ec;
    const std::string prefix = std::string(PreferenceStore::kFileName) + ".tmp-";
    // Errors go into ec instead of being thrown, and a folder that cannot be listed ends the loop.
    // A failed removal does not, as increment() sets ec anew before it is tested.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The process number is not compared: an interrupted run had a different one from this
        // run.
        if (name.rfind(prefix, 0) != 0) continue;
        if (it->symlink_status(ec).type() == std::filesystem::file_type::regular) std::filesystem::remove(it->path(), ec);
    }
}

// write() may take fewer bytes than offered: of 10 bytes with 4 taken, p moves on by 4 and 6 are
// left for the next round. On false, errno still holds the reason, which the caller reports.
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

long long modifiedNs(const struct stat& st) {
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// Integers compare by value whatever their JSON kind (a file's 5 reads as unsigned, a set 5 is
// signed); anything else must be of the same kind too (5.0 is not the setting 5).
bool sameValue(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number_integer() && b.is_number_integer()) return a == b;
    return a.type() == b.type() && a == b;
}

// A rename is an entry in the folder, so it survives a power cut for certain only once the folder
// itself is synced.
bool syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// Every early return leaves an empty object and an empty onDisk_, so the getters answer with their
// defaults and the next flush writes a new file.
void PreferenceStore::load() {
    values_ = nlohmann::json::object();
    onDisk_ = {};
    settingsUnsynced_ = false;
    const std::string path = storePath();
    removeLeftoverTemporaries(Files::instance().getWritablePath());
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;  // first run: defaults
    if (const std::string what = notRegular(path); !what.empty()) {
        moveAside(path, what, kDefaultsApply);
        return;
    }
    // Never blocks, whatever may have been put there since the look above.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::string text;
    // Asked of the open descriptor, not the path, so the answer holds for the very file that is
    // read below.
    bool readable = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    long long size = readable ? static_cast<long long>(st.st_size) : 0;
    char buf[8192];
    // Ends at end of file, on an error, or once size passes the bound. A file already too big by
    // its fstat size is not read at all.
    for (ssize_t n; readable && size <= kMaxFileBytes && (n = ::read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            readable = false;
            break;
        }
        text.append(buf, static_cast<std::size_t>(n));
        size = std::max(size, static_cast<long long>(text.size()));  // it may grow while read
    }
    // Looked at again after reading, so that size and time belong to the finished text. If this
    // fails the values are still used, but onDisk_ stays empty and the next flush writes.
    const bool identified = readable && ::fstat(fd, &st) == 0;
    if (fd >= 0) ::close(fd);
    if (!readable) {
        moveAside(path, std::string("cannot be read (") + std::strerror(errno) + ")", kDefaultsApply);
        return;
    }
    if (size > kMaxFileBytes) {
        moveAside(path,
                  "is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                      " a store of settings can be",
                  kDefaultsApply);
        return;
    }
    std::string why;
    std::optional<nlohmann::json> parsed = parse(text, why);
    if (!parsed) {
        moveAside(path, why, kDefaultsApply);
        return;
    }
    values_ = std::move(*parsed);
    // The text is kept as read, not as dumped. A file with the same values in another layout
    // therefore differs from what write() produces and is rewritten by the next flush.
    if (identified)
        onDisk_ = {true, std::move(text), static_cast<unsigned long long>(st.st_dev),
                   static_cast<unsigned long long>(st.st_ino), static_cast<unsigned long long>(st.st_size),
                   modifiedNs(st)};
}

// On failure, why gets a phrase that moveAside() puts right after the file's name in the log,
// hence "is empty" and not a full sentence.
std::optional<nlohmann::json> PreferenceStore::parse(const std::string& text, std::string& why) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        why = "is empty";
        return std::nullopt;
    }
    // The parser itself keeps its nesting on the heap; past kMaxDepth nothing more is kept.
    bool tooDeep = false;
    // Returning false drops the value at hand. Once tooDeep is set each later call returns false
    // too, so the rest of the text adds nothing.
    nlohmann::json parsed = nlohmann::json::parse(
        text,
        [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        /*allow_exceptions=*/false);
    // Has to come before the is_discarded() test: dropped values can leave the whole result
    // discarded, and the reason given would then be the wrong one.
    if (tooDeep) {
        why = "holds values nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    if (parsed.is_discarded()) {
        why = "is not whole JSON (cut short or garbage)";
        return std::nullopt;
    }
    // A text such as [1] or 5 is valid JSON, but the lookups and values_[key] need an object.
    if (!parsed.is_object()) {
        why = "is not a JSON object of preferences";
        return std::nullopt;
    }
    return parsed;
}

// For damage noticed after loading: the values in memory stay, and with onDisk_ emptied
// fileHolds() cannot take the path for up to date.
void PreferenceStore::setAsideDamaged(const std::string& why, const std::string& consequence) {
    moveAside(storePath(), why, consequence);
    onDisk_ = {};
    settingsUnsynced_ = true;  // the values kept from the damaged file need a file of their own
}

// Erasing a key that is not there leaves the flag alone and so causes no sync.
void PreferenceStore::erase(const std::string& key) {
    if (values_.erase(key) > 0) settingsUnsynced_ = true;
}

// No conversion takes place: a stored 1 or "true" is no boolean and gives the default.
bool PreferenceStore::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : defaultValue;
}

// Out of range gives the default, not a cut-off number: 3000000000 is above INT_MAX (2147483647).
// The unsigned test has to come first, because is_number_integer() is true for unsigned values as
// well, and a huge one read as signed would turn negative. A stored 5.0 is neither and gives the
// default.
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

// An equal value returns before anything is touched, the sync flag included. The flag is only ever
// raised here; load() and a synced write lower it.
void PreferenceStore::set(const std::string& key, nlohmann::json value, bool needsSync) {
    auto it = values_.find(key);
    if (it != values_.end() && sameValue(*it, value)) return;
    values_[key] = std::move(value);
    if (needsSync) settingsUnsynced_ = true;
}

void PreferenceStore::setBool(const std::string& key, bool value) { set(key, value, true); }

void PreferenceStore::setInt(const std::string& key, int value) { set(key, value, true); }

void PreferenceStore::setString(const std::string& key, const std::string& value) { set(key, value, true); }

void PreferenceStore::setCopy(const std::string& key, int value) { set(key, value, false); }

// Does not look whether the key already has a value: a different one is replaced, as with the
// other setters. The change reaches the file with the next flush but asks for no sync.
void PreferenceStore::setDefault(const std::string& key, bool value) { set(key, value, false); }

// Syncs only while a setting is waiting for it; otherwise it does the same as flushLazily().
bool PreferenceStore::flush() { return write(true); }

// Leaves settingsUnsynced_ as it is, so after setInt() and flushLazily() a flush() still writes
// and syncs.
bool PreferenceStore::flushLazily() { return write(false); }

// The text comparison alone would miss a file replaced or edited by someone else, so device,
// inode, size and time must match too. A link at the path is not a regular file to lstat() and
// counts as different.
bool PreferenceStore::fileHolds(const std::string& path, const std::string& text) const {
    struct stat st {};
    return onDisk_.written && onDisk_.text == text && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<unsigned long long>(st.st_dev) == onDisk_.device &&
           static_cast<unsigned long long>(st.st_ino) == onDisk_.inode &&
           static_cast<unsigned long long>(st.st_size) == onDisk_.size && modifiedNs(st) == onDisk_.modifiedNs;
}

// Called on the temporary file before its rename, which keeps device, inode, size and modification
// time, so the record fits the store afterwards.
void PreferenceStore::remember(int fd, const std::string& text) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        onDisk_ = {};
        return;
    }
    onDisk_ = {true, text, static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
               static_cast<unsigned long long>(st.st_size), modifiedNs(st)};
}

bool PreferenceStore::write(bool sync) {
    const std::string dir = Files::instance().getWritablePath();
    const std::string path = dir + kFileName;
    // In the same folder, since rename() replaces a file in one step only within a file system.
    // The process number keeps two processes from writing into one temporary file.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    // Replacement characters instead of an exception for a string that is not UTF-8: the file
    // must be written whatever a caller stored.
    const std::string text = values_.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Copies need no sync of their own: what they copy is durable elsewhere.
    sync = sync && settingsUnsynced_;
    // A synced write is never skipped, even for identical text: a lazy write may have put it there
    // without an fsync. Keys are dumped in sorted order, so equal values give equal text.
    if (!sync && fileHolds(path, text)) return true;
    // Logs the first failure only, until a write succeeds again, so repeated flushes to a full
    // disk do not flood the log.
    auto failed = [this](const char* what, const std::string& file, int err) {
        if (!saidWriteFailed_)
            log("PreferenceStore: cannot write %s: %s%s", file.c_str(), std::strerror(err),
                *what ? what : "; the values are kept in memory and written when the folder takes them");
        saidWriteFailed_ = true;
        return false;
    };

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return failed("", temp, errno);
    // The data is synced before the rename; the other way round, a power cut could leave the
    // store's name on a file without its contents.
    bool ok = writeAll(fd, text) && (!sync || ::fsync(fd) == 0);
    int err = errno;
    // Kept because remember() needs the descriptor still open, before it is known whether the
    // rename works. If it fails, the old file still stands and its record is put back.
    FileImage before = onDisk_;
    remember(fd, text);
    // close() stands first so that it runs even when the write failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        if (ok) err = errno;
        ::unlink(temp.c_str());
        onDisk_ = std::move(before);
        return failed("", path, err);
    }
    // The new file is in place and onDisk_ describes it, but settingsUnsynced_ stays set, so the
    // next flush() does the whole write again.
    if (sync && !syncDir(dir)) return failed("; written, but its folder could not be synced", path, errno);
    if (sync) settingsUnsynced_ = false;
    if (saidWriteFailed_) log("PreferenceStore: %s is written again", path.c_str());
    saidWriteFailed_ = false;
    return true;
}

// The file and onDisk_ stay as they are until the next flush, which the raised flag makes a synced
// one.
void PreferenceStore::clearInMemory() {
    values_ = nlohmann::json::object();
    settingsUnsynced_ = true;
}

}  // namespace gv
