/*
 * Keeps a queue of bookings in memory and mirrors it in one text file, which is replaced as a
 * whole through a temporary file. load puts what the file holds in front of the queue,
 * heldByTheBooks then drops the batches already taken in, and keep writes the rest. That order
 * matters, because batches are known only by their counts from the front of the queue. takeWritten
 * ends the cycle by handing the queue over and removing the file.
 */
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

// A rename is recorded in the folder, so the folder needs its own fsync before the new name is
// sure to outlast a power cut.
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

// With the token back at 0, kept() turns false and the next keep writes the file anew.
void PendingBookings::clear() {
    waiting_.clear();
    earlier_.clear();
    fileToken_ = 0;
    fileHolds_ = 0;
    fileHoldsMore_ = false;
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
    std::vector<Batch> batches;
    std::deque<Entry> kept;
    std::string word;
    bool whole = readable && (in >> word) && word == "token";
    while (whole) {
        Batch batch;
        whole = (in >> batch.token) && batch.token != 0;
        // The failed read of an amount ends a batch: at the word "token" the stream stays in front
        // of it, so after clear() that word can be read whole.
        for (Entry e; whole && (in >> e.amount); ++batch.count) {
            whole = static_cast<bool>(in >> e.day.year >> e.day.month >> e.day.day);
            if (whole) kept.push_back(e);
        }
        if (!whole) break;
        batches.push_back(batch);
        if (in.eof()) break;
        // Not a booking: the next batch's token, or damage.
        in.clear();
        whole = (in >> word) && word == "token";
    }
    // One bad number or word sets the whole file aside; kept and batches are still local here, so
    // the queue has gained nothing from it.
    if (!whole) {
        const std::string aside = file + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        std::rename(file.c_str(), aside.c_str());
        gv::log("%s cannot be read; kept it as %s, its bookings are not written", file.c_str(), aside.c_str());
        return;
    }
    earlier_ = batches;
    fileToken_ = batches.back().token;
    fileHolds_ = kept.size();
    fileHoldsMore_ = false;
    waiting_.insert(waiting_.begin(), kept.begin(), kept.end());
}

// Batches count from the front: with batches of 2 and 3 bookings and the first one's token, taken
// is 2, three stay queued and fileHolds_ falls from 5 to 3. An unknown token drops nothing. Either
// way earlier_ is emptied, so the next write puts what is left under one new token.
void PendingBookings::heldByTheBooks(std::uint64_t token) {
    std::size_t taken = 0, batches = 0;
    for (std::size_t i = 0, upTo = 0; i < earlier_.size(); ++i) {
        upTo += earlier_[i].count;
        if (earlier_[i].token == token) {
            taken = upTo;
            batches = i + 1;
        }
    }
    const bool wholeFile = batches > 0 && batches == earlier_.size() && !fileHoldsMore_ && fileHolds_ == taken;
    earlier_.clear();
    if (batches == 0) return;
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(std::min(taken, waiting_.size())));
    fileHolds_ -= std::min(taken, fileHolds_);
    if (wholeFile) {
        ::unlink(path().c_str());
        fileToken_ = 0;
        fileHolds_ = 0;
    } else {
        fileHoldsMore_ = true;  // until the file is written again
    }
}

bool PendingBookings::kept() const { return fileToken_ != 0 && !fileHoldsMore_ && fileHolds_ == waiting_.size(); }

DataError PendingBookings::keep() {
    if (kept()) return {};
    // Batches the books may hold keep their tokens; the rest is one batch under a new one, so a
    // file that holds what the books took in is told apart from one that does not.
    std::string text;
    std::uint64_t last = 0;
    auto entry = waiting_.begin();
    for (const Batch& batch : earlier_) {
        last = batch.token;
        text += "token " + std::to_string(batch.token) + "\n";
        for (std::size_t i = 0; i < batch.count && entry != waiting_.end(); ++i, ++entry) text += lineOf(*entry);
    }
    if (entry != waiting_.end() || earlier_.empty()) {
        // last still holds the newest earlier token, or 0 when there is none, so at least one draw
        // follows. The loop repeats on 0, which means no file, and on a token already in use; the
        // shift keeps the value within a signed 64-bit integer.
        while (last == 0 || std::any_of(earlier_.begin(), earlier_.end(), [&](const Batch& b) { return b.token == last; }))
            last = random_() >> 1;
        text += "token " + std::to_string(last) + "\n";
        for (; entry != waiting_.end(); ++entry) text += lineOf(*entry);
    }
    const std::string file = path(), temp = file + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0;
    int err = errno;
    if (ok) {
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        err = errno;
        ok = ::close(fd) == 0 && ok;
    }
    // The synced temporary file takes the real name in a single step, so a stop midway leaves
    // either the old bookings or the new ones there.
    if (ok && !(std::rename(temp.c_str(), file.c_str()) == 0 && syncFolder(gv::Files::instance().getWritablePath()))) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return DataError::ofSystem(err);
    }
    fileToken_ = last;
    fileHolds_ = waiting_.size();
    fileHoldsMore_ = false;
    return {};
}

std::deque<PendingBookings::Entry> PendingBookings::takeWritten() {
    std::deque<Entry> written;
    written.swap(waiting_);
    // Has to come before clear(), which zeroes the token that tells whether there is a file.
    if (fileToken_ != 0) ::unlink(path().c_str());
    clear();
    return written;
}
