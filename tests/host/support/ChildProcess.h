#pragma once
// A program started with pipes on stdin, stdout and stderr, read without blocking forever:
// every wait is bounded, and the destructor kills and reaps a child that is still running.
// The signals that end a program (SIGTERM, SIGINT, SIGHUP) start at their defaults in the
// child, whatever the test's own process was started with, unless the start names them
// ignored (as a shell leaves a background job's SIGINT, or nohup SIGHUP).
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class ChildProcess {
public:
    using Millis = std::chrono::milliseconds;
    static constexpr Millis kDefaultTimeout{60000};

    // How the child starts, besides its arguments.
    struct Start {
        std::string workingDir;
        std::vector<std::string> unset;                        // taken out of its environment
        std::vector<std::pair<std::string, std::string>> set;  // put in it
        std::vector<int> ignored;                              // signals it starts ignoring
    };

    explicit ChildProcess(const std::vector<std::string>& argv, const std::string& workingDir = "")
        : ChildProcess(argv, Start{workingDir, {}, {}, {}}) {}
    ChildProcess(const std::vector<std::string>& argv, const Start& start) {
        // Made before the fork: the child only calls what is safe there.
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool kept = true;
            for (const std::string& gone : start.unset) kept = kept && gone != name;
            for (const auto& given : start.set) kept = kept && given.first != name;
            if (kept) environment.push_back(entry);
        }
        for (const auto& given : start.set) environment.push_back(given.first + "=" + given.second);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
            for (const int signal : start.ignored) ::signal(signal, SIG_IGN);
            if (!start.workingDir.empty() && ::chdir(start.workingDir.c_str()) != 0) ::_exit(126);
            ::execve(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        stderr_ = err[0];
        ::signal(SIGPIPE, SIG_IGN);
    }
    ~ChildProcess() {
        closeInput();
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (stdout_ >= 0) ::close(stdout_);
        if (stderr_ >= 0) ::close(stderr_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool signal(int number) const { return pid_ > 0 && !exited_ && ::kill(pid_, number) == 0; }
    bool write(const std::string& text) {
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            ssize_t n = ::write(stdin_, p, left);
            if (n <= 0) return false;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        return true;
    }
    void closeInput() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
    }
    // The next line of stdout, without its newline; nullopt at end of output or timeout.
    std::optional<std::string> readLine(Millis timeout = kDefaultTimeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto nl = out_.find('\n', consumed_); nl != std::string::npos) {
                std::string line = out_.substr(consumed_, nl - consumed_);
                consumed_ = nl + 1;
                return line;
            }
            if (stdout_ < 0 || !pump(deadline)) return std::nullopt;
        }
    }
    // Reads until stderr holds `text`; false at end of output or timeout.
    bool waitForErr(const std::string& text, Millis timeout = kDefaultTimeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (err_.find(text) == std::string::npos)
            if ((stdout_ < 0 && stderr_ < 0) || !pump(deadline)) return false;
        return true;
    }
    // Closes stdin, reads everything until the child ends and returns its exit code;
    // -1 when it had to be killed after the timeout, -2 when it died of a signal (signalled()
    // names it).
    int wait(Millis timeout = kDefaultTimeout) {
        closeInput();
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (stdout_ >= 0 || stderr_ >= 0)
            if (!pump(deadline)) {
                ::kill(pid_, SIGKILL);
                break;
            }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        signalled_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    // The signal that ended the child, 0 when it exited by itself.
    int signalled() const { return signalled_; }
    // Everything read so far.
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }
    // Unread stdout lines.
    std::vector<std::string> remainingLines() {
        std::vector<std::string> lines;
        for (auto nl = out_.find('\n', consumed_); nl != std::string::npos; nl = out_.find('\n', consumed_)) {
            lines.push_back(out_.substr(consumed_, nl - consumed_));
            consumed_ = nl + 1;
        }
        return lines;
    }

private:
    // Reads what is there on stdout and stderr; false at the deadline or when both are closed.
    bool pump(std::chrono::steady_clock::time_point deadline) {
        pollfd fds[2] = {{stdout_, POLLIN, 0}, {stderr_, POLLIN, 0}};
        auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        int ready = ::poll(fds, 2, static_cast<int>(left));
        if (ready <= 0) return ready < 0 && errno == EINTR;
        drain(fds[0], stdout_, out_);
        drain(fds[1], stderr_, err_);
        return stdout_ >= 0 || stderr_ >= 0;
    }
    static void drain(const pollfd& p, int& fd, std::string& into) {
        if (fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return;
        char buffer[65536];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            ::close(fd);
            fd = -1;
        }
    }

    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1, stderr_ = -1;
    bool exited_ = false;
    int signalled_ = 0;
    std::string out_, err_;
    std::size_t consumed_ = 0;
};
