/*
 * Wraps a borrowed SQLite statement for one use: bind, step, read columns, then reset and clear in
 * the destructor, while finalizing is left to its owner. Without a statement, binding does
 * nothing, step() returns the stored failure code and the readers give zero or empty text.
 */
#include "data/BoundStatement.h"

#include <climits>

BoundStatement::~BoundStatement() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

BoundStatement& BoundStatement::bind(int position, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, position, value);
    return *this;
}

BoundStatement& BoundStatement::bind(int position, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, position, value);
    return *this;
}

BoundStatement& BoundStatement::bind(int position, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text now, so a temporary string may be passed.
    if (stmt_) sqlite3_bind_text(stmt_, position, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

int BoundStatement::step() { return stmt_ ? sqlite3_step(stmt_) : failure_; }

bool BoundStatement::isInteger(int column) const {
    return stmt_ && sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}

std::int64_t BoundStatement::int64(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

int BoundStatement::int32(int column) const {
    const std::int64_t v = int64(column);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

double BoundStatement::real(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

std::string BoundStatement::text(int column) const {
    const unsigned char* t = stmt_ ? sqlite3_column_text(stmt_, column) : nullptr;
    // The length is asked after the text, since fetching the text may convert the value; using it
    // keeps embedded zero bytes.
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

int BoundStatement::columns() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }
