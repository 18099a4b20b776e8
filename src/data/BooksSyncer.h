#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// Makes the books' write-ahead log durable behind the frame loop. A booking commits into the
// log without waiting for the disk; then it asks for a mark, and a thread of its own syncs the
// log file and reports the marks that are durable, so the frame loop goes on while the disk
// works. One sync covers every commit made before it began.
class BooksSyncer {
public:
    // Syncs the file at `logPath` (opened once, read-only: a sync makes the file's data
    // durable whichever descriptor asks). ok() is false when it cannot be opened.
    explicit BooksSyncer(const std::string& logPath);
    ~BooksSyncer();  // syncs what was asked for, then stops
    BooksSyncer(const BooksSyncer&) = delete;
    BooksSyncer& operator=(const BooksSyncer&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Everything written to the log before this call is to be made durable as `mark` (marks
    // grow with each call).
    void request(std::uint64_t mark);
    // The highest mark made durable so far.
    std::uint64_t durable() const;
    // Waits until every mark asked for is durable; false (with errno's text in `error`) when a
    // sync failed since the last call.
    bool drain(std::string& error);
    // The error of a failed sync since the last call, or empty: the marks asked for then stay
    // not durable until a later sync succeeds.
    std::string takeFailure();

private:
    void run();

    int fd_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t requested_ = 0;
    std::uint64_t durable_ = 0;
    int failedErrno_ = 0;
    // durable_ and whether failedErrno_ is set, for the frame loop's look at every frame
    // without the lock.
    std::atomic<std::uint64_t> durableSeen_{0};
    std::atomic<bool> failedSeen_{false};
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is set
};
