/*
 * Lets an ending signal be handled by ordinary code. The handler stores the signal in a lock-free
 * atomic and writes to a pipe; callers then ask received(), wait on wakeFd(), or let
 * throwIfReceived() break off their work.
 */
#include "EndSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalExitBase = 128;

std::atomic<int> firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free state");
int wakePipe[2] = {-1, -1};

void noteSignal(int signal) {
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    int none = 0;
    // Succeeds only while the value is 0: after SIGINT, a later SIGTERM changes nothing.
    firstSignal.compare_exchange_strong(none, signal);
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        (void)::write(wakePipe[1], &byte, 1);  // a full pipe is awake already
    }
    errno = savedErrno;
}

}  // namespace

void EndSignals::install() {
    // Made before the handlers that use it, and non-blocking so that a full pipe cannot hang them.
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    for (const int signal : kEndingSignals) {
        struct sigaction was {};
        if (::sigaction(signal, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = noteSignal;
        sigemptyset(&handler.sa_mask);
        // Every other call goes on as if nothing came; waits on input are woken by the pipe.
        handler.sa_flags = SA_RESTART;
        ::sigaction(signal, &handler, nullptr);
    }
}

int EndSignals::received() { return firstSignal.load(); }

int EndSignals::wakeFd() { return wakePipe[0]; }

void EndSignals::throwIfReceived() {
    if (const int signal = received()) throw Received{signal};
}

int EndSignals::exitCode() { return received() ? kSignalExitBase + received() : 0; }
