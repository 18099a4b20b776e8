/*
 * Feeds a stream from a file descriptor, waiting in poll() on both the script and the end signal's
 * wake descriptor, so that either can end the wait.
 */
#include "ScriptInput.h"

#include <cerrno>
#include <system_error>

#include <poll.h>
#include <unistd.h>

#include "EndSignals.h"

// An empty get area makes the first read from the stream call underflow().
ScriptInput::ScriptInput(int fd) : fd_(fd) { setg(buffer_.data(), buffer_.data(), buffer_.data()); }

ScriptInput::~ScriptInput() {
    if (fd_ > STDERR_FILENO) ::close(fd_);
}

ScriptInput::int_type ScriptInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (EndSignals::received()) return traits_type::eof();
        // A wake descriptor below zero is left out of the count, and poll then watches the script
        // alone.
        pollfd waits[2] = {{fd_, POLLIN, 0}, {EndSignals::wakeFd(), POLLIN, 0}};
        const nfds_t count = waits[1].fd >= 0 ? 2 : 1;
        if (::poll(waits, count, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        if (waits[0].revents == 0) continue;  // the signal's pipe: looked at above
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0) {
            // Going round again also looks at the end signal, which may be what interrupted the
            // read.
            if (errno == EINTR || errno == EAGAIN) continue;
            throw std::system_error(errno, std::generic_category(), "read");
        }
        if (n == 0) return traits_type::eof();
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}
