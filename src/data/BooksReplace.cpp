#include "data/BooksReplace.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/DBHandler.h"
#include "data/FileSync.h"
#include "data/PendingBookings.h"
#include "gv/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

DataError writeSynced(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return DataError::ofSystem(errno);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return DataError::ofSystem(err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 || !synced) return DataError::ofSystem(synced ? errno : err);
    return {};
}

void removeFolder(const std::string& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ::unlink(it->path().c_str());
    ::rmdir(dir.c_str());
}

// The files of the books a folder holds, the old copy of each moved before its successor
// comes: what belongs to User.db first (its log would be read into the new file), then the file.
struct Moved {
    const char* name;
    std::vector<std::string> oldOnly;  // beside it, moved aside with it, never replaced
};

const std::vector<Moved>& movedFiles() {
    static const std::vector<Moved> files = {
        {DBHandler::kFileName,
         {std::string(DBHandler::kFileName) + DBHandler::kLogSuffix, std::string(DBHandler::kFileName) + DBHandler::kIndexSuffix,
          PendingBookings::kFileName}},
        {gv::PreferenceStore::kFileName, {}}};
    return files;
}

// "User.db.before-import-T", or for a file kept beside it, its own name after the books' copy
// (User.db-wal goes to "User.db.before-import-T-wal", as SQLite pairs a file with its log).
std::string asideOf(const std::string& folder, const std::string& owner, const std::string& name, const std::string& tag) {
    const std::string base = folder + owner + BooksReplace::kAsideInfix + tag;
    return name == owner ? base : base + name.substr(owner.size());
}

// Step 3, also at a later start: idempotent, since a file of the import is moved in only after
// the old one went aside, and leaves the import's folder as it comes.
DataError carryOut(const std::string& folder, const std::string& staged, const std::string& tag) {
    for (const Moved& file : movedFiles()) {
        const std::string incoming = staged + "/" + file.name;
        if (!exists(incoming)) continue;  // moved in already
        std::vector<std::string> old = file.oldOnly;
        old.push_back(file.name);
        for (const std::string& name : old) {
            if (!exists(folder + name)) continue;
            std::string aside = asideOf(folder, file.name, name, tag);
            for (int n = 2; exists(aside); ++n) aside = asideOf(folder, file.name, name, tag + "-" + std::to_string(n));
            if (std::rename((folder + name).c_str(), aside.c_str()) != 0) return DataError::ofSystem(errno);
        }
        if (std::rename(incoming.c_str(), (folder + file.name).c_str()) != 0) return DataError::ofSystem(errno);
    }
    // A folder that does not sync now (the page's has nothing under it) leaves each rename
    // whole all the same: only its moment is left to the system.
    FileSync::folder(folder);
    if (::rmdir(staged.c_str()) != 0) return DataError::ofSystem(errno);
    FileSync::folder(folder);
    return {};
}

}  // namespace

DataError BooksReplace::replace(const std::string& folder, const BooksFile::Contents& contents, long long now,
                                std::string& keptAs) {
    // The old copies' names are free for this tag, and so is the import's folder.
    std::string tag = std::to_string(now);
    auto taken = [&](const std::string& t) {
        for (const Moved& file : movedFiles())
            if (exists(asideOf(folder, file.name, file.name, t))) return true;
        return exists(folder + kFolderPrefix + t) || exists(folder + kFolderPrefix + t + kUnfinishedSuffix);
    };
    for (int n = 2; taken(tag); ++n) tag = std::to_string(now) + "-" + std::to_string(n);
    const std::string staged = folder + kFolderPrefix + tag;
    const std::string part = staged + kUnfinishedSuffix;
    if (::mkdir(part.c_str(), 0755) != 0) return DataError::ofSystem(errno);
    DataError failure = writeSynced(part + "/" + DBHandler::kFileName, contents.books);
    if (!failure) failure = writeSynced(part + "/" + gv::PreferenceStore::kFileName, contents.preferences);
    if (!failure) FileSync::folder(part);
    if (!failure && std::rename(part.c_str(), staged.c_str()) != 0) failure = DataError::ofSystem(errno);
    if (failure) {
        removeFolder(part);
        return failure;
    }
    FileSync::folder(folder);
    keptAs = exists(folder + DBHandler::kFileName) ? asideOf(folder, DBHandler::kFileName, DBHandler::kFileName, tag) : "";
    return carryOut(folder, staged, tag);
}

std::string BooksReplace::finishInterrupted(const std::string& folder) {
    std::string said;
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kFolderPrefix, 0) == 0 && it->symlink_status(ec).type() == fs::file_type::directory)
            names.push_back(name);
    }
    for (const std::string& name : names) {
        const std::string suffix = kUnfinishedSuffix;
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            removeFolder(folder + name);
            said += "books being taken in from a books file were left unfinished; they are removed, the books "
                    "are as they were. ";
            continue;
        }
        const std::string tag = name.substr(std::string(kFolderPrefix).size());
        const DataError failure = carryOut(folder, folder + name, tag);
        said += failure ? "books taken in from a books file could not all be moved into place yet (" + failure.reason() +
                              "); tried again at the next start. "
                        : "books taken in from a books file are now in place; the earlier ones are kept as " +
                              asideOf(folder, DBHandler::kFileName, DBHandler::kFileName, tag) + ". ";
    }
    if (!said.empty()) said.pop_back();
    return said;
}
