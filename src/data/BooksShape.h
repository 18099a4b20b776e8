#pragma once
#include <string>

#include <sqlite3.h>

// What makes a database the store's books, as every reader of them asks it: the ledger's tables
// of their own columns (cells are read by position, so a table of another shape would be
// misread), and every day's money and the count of days a whole number within the books' bound
// (MoneyBound). Each answer is empty when the database passes, else why not, in the words the
// log and the player read.
class BooksShape {
public:
    // A ledger table (gameInfo, storeInfo) that is there with other columns.
    static std::string columnsFault(sqlite3* db);
    // A day's money or the count of days that is not a whole number within the bound.
    static std::string numbersFault(sqlite3* db);
};
