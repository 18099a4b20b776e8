/*
 * Tags a code with its source, so that the reason comes from strerror for an errno and from
 * sqlite3_errstr for everything else.
 */
#include "data/DataError.h"

#include <cstring>

#include <sqlite3.h>

DataError DataError::ofSqlite(int code) {
    DataError e;
    e.kind_ = Kind::Sqlite;
    e.sqlite_ = code;
    return e;
}

DataError DataError::ofSystem(int errnum) {
    DataError e;
    e.kind_ = Kind::System;
    e.errno_ = errnum;
    return e;
}

std::string DataError::reason() const {
    if (kind_ == Kind::System) return std::strerror(errno_);
    return sqlite3_errstr(sqliteCode());
}
