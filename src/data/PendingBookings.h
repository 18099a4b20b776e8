#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "data/DataError.h"
#include "data/LedgerDate.h"

// The bookings that wait for the books, oldest first, and their durable copy beside the books,
// "User.db.pending", so that none is lost when the game ends, or is killed, while they wait.
// The file holds them in batches, each under a token of its own, and the books keep the token
// of the last batch they took in: a batch the books hold already is never written again, even
// when launches that find the books locked keep the file again with new bookings after it.
//
// The file: a "token T" line, then one "amount year month day" line a booking; the next batch
// starts with its own "token" line.
class PendingBookings {
public:
    struct Entry {
        int amount = 0;
        LedgerDate day;
    };
    static constexpr const char* kFileName = "User.db.pending";

    PendingBookings();

    // Reads the file an earlier run left into the front of the queue. A file that cannot be
    // read is kept aside as "User.db.pending.bad-<unix time>" (one line), its bookings not written.
    void load();
    void add(int amount, const LedgerDate& day);
    // Forgets every waiting booking; the file stays as it is.
    void clear();

    bool empty() const { return waiting_.empty(); }
    std::size_t count() const { return waiting_.size(); }
    std::int64_t sum() const;
    std::int64_t sumOn(const LedgerDate& day) const;
    // Writing them may book less than asked (the books' bounds): the amounts are kept as booked.
    std::deque<Entry>& entries() { return waiting_; }

    // The books hold `token`: the batches of an earlier run up to the one with that token are
    // in them already and are dropped; the rest are not in these books.
    void heldByTheBooks(std::uint64_t token);
    // Keeps every waiting booking in the file, synced, unless it holds them already.
    DataError keep();
    // The token the books keep when they take in every waiting booking; 0 when there is no file.
    std::uint64_t lastToken() const { return fileToken_; }
    // Every waiting booking is in the books now: hands them over and removes the file.
    std::deque<Entry> takeWritten();

    std::string path() const;

private:
    // The file holds every waiting booking, and nothing else.
    bool kept() const;

    struct Batch {
        std::uint64_t token = 0;
        std::size_t count = 0;
    };

    std::deque<Entry> waiting_;
    // The batches of an earlier run at the front of the queue, while the books may hold some.
    std::vector<Batch> earlier_;
    std::uint64_t fileToken_ = 0;  // the token of the file's last batch; 0: no file
    std::size_t fileHolds_ = 0;    // how many of the queue, from the front, the file holds
    bool fileHoldsMore_ = false;   // it also holds batches the books hold already
    std::mt19937_64 random_;
};
