#include "gv/FolderLock.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gv {

namespace {

// The holder's file holds a process id and a line end: a few bytes.
constexpr std::size_t kMaxHolderBytes = 32;
// A link is not followed and a pipe does not block: what stands there is only the holder's
// name, never worth a wait or a write elsewhere.
constexpr int kNoSurprises = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

bool processExists(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    state_ = State::Held;
    named_ = true;
#else
    holderPath_ = folder;
    if (!holderPath_.empty() && holderPath_.back() != '/') holderPath_ += '/';
    holderPath_ += kHolderFile;
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return;
    }
    int locked;
    while ((locked = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        state_ = State::Held;
        return;
    }
    const int lockError = errno;
    ::close(fd_);
    fd_ = -1;
    if (lockError != EWOULDBLOCK) {
        error_ = std::string("it cannot be locked (") + std::strerror(lockError) + ")";
        return;
    }
    state_ = State::HeldElsewhere;
    readHolder();
#endif
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

void FolderLock::nameHolder() {
    if (!held() || named_) return;
    named_ = true;
    const int fd = ::open(holderPath_.c_str(), O_WRONLY | O_CREAT | kNoSurprises, 0644);
    if (fd < 0) return;
    struct stat st {};
    // Written over the last holder's id, in the room the file has already: on a full disk the
    // id still fits.
    const std::string id = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (::pwrite(fd, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size()))
            (void)::ftruncate(fd, static_cast<off_t>(id.size()));
        else
            (void)::ftruncate(fd, 0);  // a half-written id would name another process
    }
    ::close(fd);
}

void FolderLock::readHolder() {
    const int fd = ::open(holderPath_.c_str(), O_RDONLY | kNoSurprises);
    if (fd < 0) return;
    char text[kMaxHolderBytes + 1] = {};
    struct stat st {};
    const ssize_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::pread(fd, text, kMaxHolderBytes, 0) : -1;
    ::close(fd);
    if (n <= 0) return;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || (*end != '\n' && *end != '\0') || !processExists(pid)) return;
    holderPid_ = pid;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::getline(comm, holderName_);
}

}  // namespace gv
