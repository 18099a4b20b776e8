/*
 * Runs fdatasync on a thread of its own, which sleeps until a mark above the durable one is asked
 * for. The mutex guards the marks, the kept errno and the stop flag. One condition variable
 * carries both requests to the thread and results back to drain(), so each change wakes all
 * waiters.
 */
#include "data/BooksSyncer.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

BooksSyncer::BooksSyncer(const std::string& logPath) {
    // O_NONBLOCK keeps the open from hanging should a pipe lie at the path.
    fd_ = ::open(logPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ >= 0) thread_ = std::thread([this] { run(); });
}

BooksSyncer::~BooksSyncer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void BooksSyncer::request(std::uint64_t mark) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (mark > requested_) requested_ = mark;
    }
    changed_.notify_all();
}

std::uint64_t BooksSyncer::durable() const { return durableSeen_.load(std::memory_order_acquire); }

bool BooksSyncer::drain(std::string& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Without a thread (the log did not open) nothing would ever end the wait, so that case ends
    // it at once; marks still owed are then reported as EBADF.
    changed_.wait(lock, [this] { return durable_ >= requested_ || failedErrno_ != 0 || !thread_.joinable(); });
    if (failedErrno_ != 0 || durable_ < requested_) {
        error = std::strerror(failedErrno_ != 0 ? failedErrno_ : EBADF);
        failedErrno_ = 0;
        failedSeen_.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

std::string BooksSyncer::takeFailure() {
    // The atomic flag is looked at first, so a frame without a failure takes no lock.
    if (!failedSeen_.load(std::memory_order_acquire)) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    if (failedErrno_ == 0) return {};
    const std::string error = std::strerror(failedErrno_);
    failedErrno_ = 0;
    failedSeen_.store(false, std::memory_order_release);
    return error;
}

void BooksSyncer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // After a failure, the next request tries again; stopping syncs what is still asked.
        changed_.wait(lock, [this] { return stopping_ || (requested_ > durable_ && failedErrno_ == 0); });
        if (requested_ <= durable_ || (stopping_ && failedErrno_ != 0)) {
            if (stopping_) return;
            continue;
        }
        // Taken before the lock is let go: if mark 6 is asked for while the sync for 5 runs,
        // durable_ becomes 5 and the loop syncs again.
        const std::uint64_t target = requested_;
        lock.unlock();
        const int rc = ::fdatasync(fd_);
        // Kept before lock() can change errno.
        const int err = errno;
        lock.lock();
        if (rc == 0) {
            durable_ = target;
            durableSeen_.store(target, std::memory_order_release);
        } else {
            failedErrno_ = err;
            failedSeen_.store(true, std::memory_order_release);
        }
        changed_.notify_all();
    }
}
