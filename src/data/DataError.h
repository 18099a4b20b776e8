#pragma once
#include <string>

// Why the books, or a file the data layer keeps beside them, could not be read or written:
// SQLite's code, or the system's errno for a file of our own, and the reason as the log lines
// give it. A default DataError is no failure and reads false, so
//
//   if (const DataError failure = pending.keep()) gv::log("... %s", failure.reason().c_str());
class DataError {
public:
    DataError() = default;
    // A failure SQLite reported with `code` (SQLITE_OK when the books could not be used at all
    // and nothing said why).
    static DataError ofSqlite(int code);
    // A failed call of the system's on a file of our own, with its errno.
    static DataError ofSystem(int errnum);

    explicit operator bool() const { return kind_ != Kind::None; }
    // SQLite's primary code (the low byte of an extended one); SQLITE_OK for the system's.
    int sqliteCode() const { return sqlite_ & 0xff; }
    int systemError() const { return errno_; }
    // SQLite's text for its code, or the system's for its errno.
    std::string reason() const;

private:
    enum class Kind { None, Sqlite, System };
    Kind kind_ = Kind::None;
    int sqlite_ = 0;
    int errno_ = 0;
};
