#pragma once
#include <stdexcept>
#include <string>

// A script line that cannot be run: its line number and what is wrong with it.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};
