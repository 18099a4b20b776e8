#pragma once
#include <string>

// The books' write-ahead log read as SQLite's recovery reads it, to tell a log that was damaged
// after it was written from one a kill merely left unfinished. Recovery keeps the frames up to
// the first whose salt or checksum fails and drops everything after it without a word. A kill
// leaves at most an unfinished transaction or a torn frame at the end, or stale frames of an
// earlier turn of the log (other salts); a flipped bit leaves committed frames of the same turn
// after the break, and those bookings would be lost.
class LogCheck {
public:
    // Empty when recovery keeps every committed frame of the log at `logPath` (or there is no
    // log); otherwise why not, as a log line gives it. `booksPath` gives the page size when the
    // log's own header is what is damaged.
    static std::string damage(const std::string& logPath, const std::string& booksPath);
};
