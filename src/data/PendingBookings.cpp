#include "data/PendingBookings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gv/Files.h"
#include "gv/Log.h"

namespace {

bool syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string lineOf(const PendingBookings::Entry& e) {
    return std::to_string(e.amount) + " " + std::to_string(e.day.year) + " " + std::to_string(e.day.month) + " " +
           std::to_string(e.day.day) + "\n";
}

}  // namespace

PendingBookings::PendingBookings() : random_(std::random_device{}()) {}

std::string PendingBookings::path() const { return gv::Files::instance().getWritablePath() + kFileName; }

void PendingBookings::add(int amount, const LedgerDate& day) { waiting_.push_back({amount, day}); }

void PendingBookings::clear() {
    waiting_.clear();
    fileToken_ = 0;
    fileHolds_ = 0;
}

std::int64_t PendingBookings::sum() const {
    std::int64_t sum = 0;
    for (const Entry& e : waiting_) sum += e.amount;
    return sum;
}

std::int64_t PendingBookings::sumOn(const LedgerDate& day) const {
    std::int64_t sum = 0;
    for (const Entry& e : waiting_)
        if (e.day == day) sum += e.amount;
    return sum;
}

void PendingBookings::load() {
    const std::string file = path();
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return;
    std::string text;
    bool readable = S_ISREG(st.st_mode);
    if (readable) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        readable = fd >= 0;
        char buf[4096];
        for (ssize_t n; readable && (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        if (fd >= 0) ::close(fd);
    }
    std::istringstream in(text);
    std::string word;
    std::uint64_t token = 0;
    std::deque<Entry> kept;
    bool whole = readable && (in >> word >> token) && word == "token" && token != 0;
    for (Entry e; whole && (in >> e.amount);) {
        whole = static_cast<bool>(in >> e.day.year >> e.day.month >> e.day.day);
        if (whole) kept.push_back(e);
    }
    if (!whole || !in.eof()) {
        const std::string aside = file + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        std::rename(file.c_str(), aside.c_str());
        gv::log("%s cannot be read; kept it as %s, its bookings are not written", file.c_str(), aside.c_str());
        return;
    }
    fileToken_ = token;
    fileHolds_ = kept.size();
    waiting_.insert(waiting_.begin(), kept.begin(), kept.end());
}

void PendingBookings::heldByTheBooks(std::uint64_t token) {
    if (fileToken_ == 0 || token != fileToken_) return;
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(std::min(fileHolds_, waiting_.size())));
    fileToken_ = 0;
    fileHolds_ = 0;
    ::unlink(path().c_str());
}

bool PendingBookings::kept() const { return fileToken_ != 0 && fileHolds_ == waiting_.size(); }

DataError PendingBookings::keep() {
    std::uint64_t token = 0;
    while (token == 0) token = random_() >> 1;
    std::string text = "token " + std::to_string(token) + "\n";
    for (const Entry& e : waiting_) text += lineOf(e);
    const std::string file = path(), temp = file + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0;
    int err = errno;
    if (ok) {
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        err = errno;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok && !(std::rename(temp.c_str(), file.c_str()) == 0 && syncFolder(gv::Files::instance().getWritablePath()))) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return DataError::ofSystem(err);
    }
    fileToken_ = token;
    fileHolds_ = waiting_.size();
    return {};
}

std::deque<PendingBookings::Entry> PendingBookings::takeWritten() {
    std::deque<Entry> written;
    written.swap(waiting_);
    if (fileToken_ != 0) ::unlink(path().c_str());
    clear();
    return written;
}
