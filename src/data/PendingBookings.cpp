/*
 * Holds a queue of bookings in memory and a text copy of its front part on disk. load() checks an
 * earlier run's file and puts its bookings first, heldByTheBooks() cuts off the batches the books
 * took in, and add() puts new ones at the back. keep() writes the copy anew or falls back to
 * append(), and takeWritten() empties both. The batch counts in earlier_ and fileHolds_ count from
 * the front of the queue, so entries there must keep their order and number between these calls.
 */
#include "data/PendingBookings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/FileSync.h"
#include "data/KeptAside.h"
#include "data/LedgerCalendar.h"
#include "gv/Files.h"
#include "gv/Log.h"

namespace {

std::string lineOf(const PendingBookings::Entry& e) {
    return std::to_string(e.amount) + " " + std::to_string(e.day.year) + " " + std::to_string(e.day.month) + " " +
           std::to_string(e.day.day) + "\n";
}

}  // namespace

// A seed that differs from run to run keeps tokens from repeating; a repeated one could make the
// books seem to hold a batch they never took in.
PendingBookings::PendingBookings() : random_(std::random_device{}()) {}

std::string PendingBookings::path() const { return gv::Files::instance().getWritablePath() + kFileName; }

void PendingBookings::add(int amount, const LedgerDate& day) { waiting_.push_back({amount, day}); }

// With fileToken_ at 0 a file still on disk no longer counts: append() refuses it, and the next
// keep() replaces it.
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

namespace {

// A whole number of `text` (digits, with a leading '-' only when `signedOk`), or nothing.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text, bool signedOk) {
    // from_chars takes a minus sign for signed types, so a token or a date part has to refuse it
    // here.
    if (text.empty() || text.front() == '+' || (!signedOk && text.front() == '-')) return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // In "12x" the reading stops at the x, short of the end, and is refused; so is a number too
    // large for the type.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    // The <= gives a trailing space an empty last word, so "5 " yields two words, and stray spaces
    // make a line fail in parse().
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t space = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    return words;
}

std::string dateText(const LedgerDate& d) {
    char out[40];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", d.year, d.month, d.day);
    return out;
}

}  // namespace

std::string PendingBookings::parse(const std::string& text, const LedgerDate& today, std::vector<Batch>& batches,
                                   std::deque<Entry>& bookings) {
    if (text.empty()) return "it is empty";
    // This also guarantees that the search for a line end below finds one each time.
    if (text.back() != '\n') return "its last line is cut short";
    std::size_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        const std::string where = "line " + std::to_string(++number);
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.size() == 2 && words[0] == "token") {
            const std::optional<std::int64_t> token = wholeNumber<std::int64_t>(words[1], false);
            if (!token || *token == 0) return where + " holds no token the game makes";
            batches.push_back({static_cast<std::uint64_t>(*token), 0});
            continue;
        }
        // Since the first line must be a token, a text that passes has at least one batch, which
        // load() relies on for batches.back().
        if (batches.empty()) return where + " comes before the first token";
        const std::optional<int> amount = words.size() == 4 ? wholeNumber<int>(words[0], true) : std::nullopt;
        const std::optional<int> year = words.size() == 4 ? wholeNumber<int>(words[1], false) : std::nullopt;
        const std::optional<int> month = words.size() == 4 ? wholeNumber<int>(words[2], false) : std::nullopt;
        const std::optional<int> day = words.size() == 4 ? wholeNumber<int>(words[3], false) : std::nullopt;
        if (!amount || !year || !month || !day) return where + " is neither a token nor a booking";
        if (*amount > kLargestAmount || *amount < -kLargestAmount)
            return where + " books " + std::to_string(*amount) + ", more than one shift can (" +
                   std::to_string(kLargestAmount) + " either way)";
        const LedgerDate date{*year, *month, *day};
        if (!LedgerCalendar::isCalendarDay(date)) return where + " is dated " + dateText(date) + ", no day of the calendar";
        if (!LedgerCalendar::isTheSameMonth(today, date))
            return where + " is dated " + dateText(date) + ", outside the month that ends today (" + dateText(today) +
                   ")";
        bookings.push_back({*amount, date});
        ++batches.back().count;
    }
    return {};
}

void PendingBookings::load(const LedgerDate& today) {
    const std::string file = path();
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return;
    std::string text, why;
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : S_ISLNK(st.st_mode) ? "it is a link" : "it is no file";
    } else if (static_cast<std::uint64_t>(st.st_size) > kMostBytes) {
        why = "it is " + std::to_string(static_cast<long long>(st.st_size)) + " bytes, more than a day of waiting fills (" +
              std::to_string(kMostBytes) + ")";
    } else {
        // The path may have changed since lstat: O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a
        // pipe from blocking the open.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        char buf[4096];
        ssize_t n = 0;
        // Never past the bound, whatever the file grew to since it was looked at.
        while (fd >= 0 && text.size() <= kMostBytes && (n = ::read(fd, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
        if (fd < 0 || n < 0) why = std::strerror(errno);
        else if (text.size() > kMostBytes)
            why = "it is more than " + std::to_string(kMostBytes) + " bytes, more than a day of waiting fills";
        if (fd >= 0) ::close(fd);
    }
    std::vector<Batch> batches;
    std::deque<Entry> kept;
    if (why.empty()) why = parse(text, today, batches, kept);
    // Up to here only local values were filled, so a refused file leaves the queue and the
    // counters untouched.
    if (!why.empty()) {
        const std::string aside = KeptAside::nameFor(file);
        std::rename(file.c_str(), aside.c_str());
        gv::log("%s cannot be read (%s); kept it as %s, none of its bookings is written", file.c_str(), why.c_str(),
                aside.c_str());
        return;
    }
    earlier_ = batches;
    fileToken_ = batches.back().token;
    fileHolds_ = kept.size();
    fileHoldsMore_ = false;
    // Bookings added before load() move behind the file's, as fileHolds_ counts from the front.
    waiting_.insert(waiting_.begin(), kept.begin(), kept.end());
}

// Finds the batch with the token and drops everything up to its end. With batches of 3, 2 and 4
// bookings and the second one's token, taken is 5: the queue loses five entries, fileHolds_ goes
// from 9 to 4, and the file, which still lists all nine, is marked for rewriting.
void PendingBookings::heldByTheBooks(std::uint64_t token) {
    std::size_t taken = 0, batches = 0;
    for (std::size_t i = 0, upTo = 0; i < earlier_.size(); ++i) {
        upTo += earlier_[i].count;
        if (earlier_[i].token == token) {
            taken = upTo;
            batches = i + 1;
        }
    }
    // Has to be worked out before earlier_ is emptied. Bookings kept after load() raise fileHolds_
    // above taken, and the file then stays.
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
    // Without earlier batches a token line is written even for an empty queue, as parse() refuses
    // an empty text.
    if (entry != waiting_.end() || earlier_.empty()) {
        // last is 0 or an earlier token at this point, so at least one draw happens; the shift
        // keeps the token within the signed 64 bits parse() reads.
        while (last == 0 || std::any_of(earlier_.begin(), earlier_.end(), [&](const Batch& b) { return b.token == last; }))
            last = random_() >> 1;
        text += "token " + std::to_string(last) + "\n";
        for (; entry != waiting_.end(); ++entry) text += lineOf(*entry);
    }
    // The rename swaps a finished file in at once, so a kill midway through the writing leaves the
    // old copy whole.
    const std::string file = path(), temp = file + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0;
    int err = errno;
    if (ok) {
        // The data is synced before the rename, or the final name could point to contents that
        // never reached the disk; a short write counts as a failure.
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        err = errno;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok && !(std::rename(temp.c_str(), file.c_str()) == 0 && FileSync::folder(gv::Files::instance().getWritablePath()))) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        // A disk without room for a second copy of the file: what the file lacks goes on its
        // end, as a batch of its own, into the room its last block has left.
        if (err == ENOSPC && append()) return {};
        return DataError::ofSystem(err);
    }
    // Only a complete success moves these, so after a failure kept() stays false and the next
    // keep() tries again.
    fileToken_ = last;
    fileHolds_ = waiting_.size();
    fileHoldsMore_ = false;
    return {};
}

bool PendingBookings::append() {
    // Appending needs a file that holds exactly the front of the queue and lacks at least one
    // booking.
    if (fileToken_ == 0 || fileHoldsMore_ || fileHolds_ >= waiting_.size()) return false;
    std::uint64_t token = 0;
    while (token == 0 || token == fileToken_ ||
           std::any_of(earlier_.begin(), earlier_.end(), [&](const Batch& b) { return b.token == token; }))
        token = random_() >> 1;
    std::string text = "token " + std::to_string(token) + "\n";
    for (auto entry = waiting_.begin() + static_cast<std::ptrdiff_t>(fileHolds_); entry != waiting_.end(); ++entry)
        text += lineOf(*entry);
    const int fd = ::open(path().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fdatasync(fd) == 0;
        // A batch cut short would spoil the whole file: it goes back to what it held.
        if (!ok && ::ftruncate(fd, st.st_size) == 0) ::fdatasync(fd);
    }
    ::close(fd);
    if (!ok) return false;
    fileToken_ = token;
    fileHolds_ = waiting_.size();
    return true;
}

// Read lastToken() beforehand, as clear() sets it to 0. The swap moves the bookings out first, so
// clear() does not lose them.
std::deque<PendingBookings::Entry> PendingBookings::takeWritten() {
    std::deque<Entry> written;
    written.swap(waiting_);
    if (fileToken_ != 0) ::unlink(path().c_str());
    clear();
    return written;
}
