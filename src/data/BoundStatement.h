#pragma once
#include <cstdint>
#include <string>

#include <sqlite3.h>

// One use of a statement the handler prepared once and keeps: values are bound by position
// (from 1), the rows are stepped, and the statement is reset for its next use when this goes.
// A statement that could not be prepared steps as an error and reads as zeros.
class BoundStatement {
public:
    // `failure`: what stepping gives when the statement could not be prepared (a busy file
    // reads as busy, not as an error).
    explicit BoundStatement(sqlite3_stmt* statement, int failure = SQLITE_ERROR) : stmt_(statement), failure_(failure) {}
    BoundStatement(const BoundStatement&) = delete;
    BoundStatement& operator=(const BoundStatement&) = delete;
    ~BoundStatement();

    bool isPrepared() const { return stmt_ != nullptr; }
    BoundStatement& bind(int position, std::int64_t value);
    BoundStatement& bind(int position, double value);
    BoundStatement& bind(int position, const std::string& value);
    // SQLITE_ROW, SQLITE_DONE or the failure's code (the prepare's when never prepared).
    int step();
    bool nextRow() { return step() == SQLITE_ROW; }
    // Runs a statement that returns no rows: true when it ran to the end.
    bool run() { return step() == SQLITE_DONE; }

    // True when the column holds an integer as stored (ask before reading it any other way).
    bool isInteger(int column) const;
    std::int64_t int64(int column) const;
    // Clamped to the int range, so a figure past it reads as the nearest end, never wrapped.
    int int32(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    int columns() const;

private:
    sqlite3_stmt* stmt_;
    int failure_;
};
