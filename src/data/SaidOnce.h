#pragma once
#include <bitset>
#include <cstddef>

// The faults of the data layer that would otherwise be said at every attempt (books locked, a
// full disk, a booking past the bound): each is said in one line the first time, and again only
// once it has been forgotten (the fault is over, or the books were opened anew).
//
//   if (said.first(SaidOnce::Fault::Waiting)) gv::log("bookings are waiting: ...");
class SaidOnce {
public:
    enum class Fault {
        BooksUnusable,   // the books cannot be opened, read or moved aside now
        Waiting,         // bookings wait for the books
        PendingNotKept,  // and cannot be kept beside them either
        CashBound,       // a booking went past the most the books keep
        LogFolded,       // the disk under the books was full: their log was folded in
        SyncFailed,      // the books' log could not be made durable
        CopyCapped,      // the cash is past what "totalMoney" can hold
        Count
    };

    // True the first time it is asked about `fault` since it was last forgotten: say it then.
    bool first(Fault fault);
    // The fault is over; true when it had been said.
    bool forget(Fault fault);

private:
    std::bitset<static_cast<std::size_t>(Fault::Count)> said_;
};
