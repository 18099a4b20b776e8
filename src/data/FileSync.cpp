/*
 * Opens a path, fsyncs it and closes it again.
 */
#include "data/FileSync.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool syncOpened(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    // Saved because close may overwrite the errno of a failed fsync.
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

}  // namespace

// A symbolic link as the last component fails with ELOOP.
bool FileSync::file(const std::string& path) { return syncOpened(path, O_RDONLY | O_NOFOLLOW); }

bool FileSync::folder(const std::string& dir) { return syncOpened(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY); }
