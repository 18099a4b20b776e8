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
    // Far more than one booking of a shift can be (a dish sells for at most 20, a well-played
    // 180 s shift earns about 700 in all), either way.
    static constexpr int kLargestAmount = 1'000'000;
    // What a day of waiting could hold: a booking a second, each line at its longest.
    static constexpr std::size_t kMostBytes = 2u << 20;

    PendingBookings();

    // Reads the file an earlier run left into the front of the queue. Nothing of it is believed
    // unless all of it is: every line a token the game makes or a booking of at most
    // kLargestAmount on a calendar day within the month that ends `today`, the whole file within
    // kMostBytes (it is not read past them). A file that fails is kept aside as
    // "User.db.pending.bad-<unix time>" (one line), and none of its bookings is written.
    void load(const LedgerDate& today);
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
    // Keeps every waiting booking in the file, synced, unless it holds them already: the file is
    // written anew beside the old one and put in its place, or, on a disk without room for the
    // two, the bookings it lacks are put on its end.
    DataError keep();
    // The token the books keep when they take in every waiting booking; 0 when there is no file.
    std::uint64_t lastToken() const { return fileToken_; }
    // Every waiting booking is in the books now: hands them over and removes the file.
    std::deque<Entry> takeWritten();

    std::string path() const;

private:
    struct Batch {
        std::uint64_t token = 0;
        std::size_t count = 0;
    };

    // The file holds every waiting booking, and nothing else.
    bool kept() const;
    // Puts the bookings the file lacks on its end as a batch of their own; false when they
    // could not all be put there (the file is as it was then).
    bool append();
    // The batches and bookings of a file's text; empty when every line is believable, else why not.
    static std::string parse(const std::string& text, const LedgerDate& today, std::vector<Batch>& batches,
                             std::deque<Entry>& bookings);

    std::deque<Entry> waiting_;
    // The batches of an earlier run at the front of the queue, while the books may hold some.
    std::vector<Batch> earlier_;
    std::uint64_t fileToken_ = 0;  // the token of the file's last batch; 0: no file
    std::size_t fileHolds_ = 0;    // how many of the queue, from the front, the file holds
    bool fileHoldsMore_ = false;   // it also holds batches the books hold already
    std::mt19937_64 random_;
};
