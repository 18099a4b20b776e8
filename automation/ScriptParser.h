#pragma once
#include <optional>
#include <string>

#include "Command.h"

// Turns one line of an automation script into a Command. Blank lines and lines that start
// with '#' (after spaces) give nothing; a '#' later in a line starts a comment too.
// Bad input throws ScriptError naming the line: an unknown command, a wrong number of
// arguments, a number that does not parse or is out of range, an impossible date, a word
// holding a control byte (a NUL, an escape, a vertical tab, a form feed; spaces, tabs and a CR
// only split words). A byte-order mark that starts the first line (editors that mark UTF-8
// write one) is skipped.
class ScriptParser {
public:
    static constexpr float kSecondsToFrames = 60.0f;
    // The time of day a `date` without one gets: noon keeps a scripted shift on that day.
    static constexpr int kDefaultHour = 12;
    // The only bytes that split words; every other control byte inside a word is refused.
    static constexpr const char* kWordSeparators = " \t\r";

    static std::optional<Command> parseLine(const std::string& text, int line);
    // Index of the first byte below 0x20 or 0x7f (DEL) in `text`, npos when there is none.
    static std::size_t firstControlByte(const std::string& text);
    // `text` with each such byte written as \xNN, for error lines.
    static std::string printable(const std::string& text);
    // The most of a word an error line quotes: a line of megabytes would bury the message.
    static constexpr std::size_t kMaxQuotedBytes = 200;
    // A word as an error line quotes it: in double quotes, printable, and cut after
    // kMaxQuotedBytes bytes (on a whole UTF-8 character, "..." after it).
    static std::string quoted(const std::string& word);
};
