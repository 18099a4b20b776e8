#pragma once
#include <array>
#include <streambuf>

// A script's bytes from a file or a pipe (standard input), as a stream buffer whose input ends
// as soon as the program is told to end (EndSignals): a runner waiting for its next line on a
// pipe ends its run at once instead of waiting on. A read error throws from underflow, which
// the stream reading it takes as bad().
class ScriptInput : public std::streambuf {
public:
    // Reads `fd`, which it closes unless it is standard input.
    explicit ScriptInput(int fd);
    ~ScriptInput() override;
    ScriptInput(const ScriptInput&) = delete;
    ScriptInput& operator=(const ScriptInput&) = delete;

protected:
    int_type underflow() override;

private:
    int fd_;
    std::array<char, 65536> buffer_;
};
