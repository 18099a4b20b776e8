#pragma once
#include <string>

#include "data/BooksFile.h"
#include "data/DataError.h"

// Puts the books of a books file in place of a data folder's own, keeping those aside as
// "NAME.before-import-T" (never over an earlier copy). Killed at any moment, the next start
// finds either the old books whole or the new ones whole:
//   1. the new User.db and preferences.json are written and synced in "books-import-T.part/";
//   2. that folder is renamed "books-import-T/" (the folder synced): from here on the import
//      is carried out, at the next start if not now;
//   3. the old books (User.db with its log and index, User.db.pending, whose bookings are the
//      old books') and preferences.json are moved aside and the new ones moved in, each file's
//      old copy before its new one, and the folder goes.
// Nothing may hold the books meanwhile: the ledger closes them first and opens them again after.
class BooksReplace {
public:
    static constexpr const char* kFolderPrefix = "books-import-";
    static constexpr const char* kUnfinishedSuffix = ".part";
    static constexpr const char* kAsideInfix = ".before-import-";

    // `folder` ends with '/'. On success `keptAs` names the old books' copy (empty when there
    // were none). A failure before step 2 leaves the folder as it was.
    static DataError replace(const std::string& folder, const BooksFile::Contents& contents, long long now,
                             std::string& keptAs);
    // At a start, before anything in the folder is read: an import begun and not finished is
    // finished (step 2 was reached) or removed (it was not). What was done, for the log; empty
    // when there was nothing.
    static std::string finishInterrupted(const std::string& folder);
};
