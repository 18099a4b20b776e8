/*
 * Turns a line of script text into a checked Command, or throws at the first thing found wrong.
 * parseLine cuts the comment, splits the rest into words, refuses control bytes, looks the first
 * word up in a table that bounds the argument count, then hands the arguments to the parse
 * helpers. Those return only accepted values, since fail always throws. Nothing is remembered
 * between lines, so the caller supplies the line number, which also decides whether a byte-order
 * mark is skipped.
 */
#include "ScriptParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "NumberText.h"
#include "gv/Director.h"
#include "gv/InputBindings.h"
#include "ScriptError.h"

namespace {

// Both bounds are inclusive and count the words after the name. parseLine's switch relies on
// minArgs, so it must cover each argument a case reads without looking at args.size().
struct Syntax {
    Command::Kind kind;
    std::size_t minArgs, maxArgs;
    const char* usage;
};

// Built on the first call and shared afterwards. Names match by exact case, so Tap is unknown. A
// new command with arguments needs a row here and a case in parseLine's switch to store them.
const std::map<std::string, Syntax>& syntaxTable() {
    using K = Command::Kind;
    static const std::map<std::string, Syntax> table = {
        {"date", {K::Date, 1, 2, "date YYYY-MM-DD [HH:MM:SS]"}},
        {"seed", {K::Seed, 1, 1, "seed N"}},
        {"launch", {K::Launch, 0, 0, "launch"}},
        {"wait", {K::Wait, 1, 1, "wait SECONDS"}},
        {"frames", {K::Frames, 1, 1, "frames N"}},
        {"tap", {K::Tap, 2, 2, "tap X Y"}},
        {"down", {K::Down, 2, 2, "down X Y"}},
        {"move", {K::Move, 2, 2, "move X Y"}},
        {"up", {K::Up, 2, 2, "up X Y"}},
        {"swipe", {K::Swipe, 4, 4, "swipe X1 Y1 X2 Y2"}},
        {"back", {K::Back, 0, 0, "back"}},
        {"key", {K::Key, 1, 2, "key NAME (Tab, shift+Tab, Return, space, Escape, Up, 1, G, Keypad Enter, ...)"}},
        {"pad", {K::Pad, 1, 1, "pad BUTTON (a, b, start, up, down, left, right)"}},
        {"background", {K::Background, 0, 0, "background"}},
        {"foreground", {K::Foreground, 0, 0, "foreground"}},
        {"dump", {K::Dump, 0, 0, "dump"}},
        {"screenshot", {K::Screenshot, 1, 2, "screenshot FILE.png [SCALE]"}},
        {"export", {K::Export, 1, 1, "export FILE"}},
        {"import", {K::Import, 1, 1, "import FILE"}},
        {"quit", {K::Quit, 0, 0, "quit"}},
    };
    return table;
}

[[noreturn]] void fail(int line, const std::string& message) { throw ScriptError(line, message); }

// A word is shown with its control bytes written out, so the error line stays one line and
// shows what the word really holds.
void refuseControlBytes(const std::string& word, int line) {
    if (ScriptParser::firstControlByte(word) == std::string::npos) return;
    fail(line, ScriptParser::quoted(word) + " holds a control byte");
}

// True only when the whole word is one number: 12x reads as 12 but leaves ptr at the x, and an
// empty word or a value too large for T fails through ec. The output may be set even when this
// returns false.
template <class T>
bool parseWhole(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = NumberText::fromChars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

float parseCoordinate(const std::string& s, int line) {
    float v = 0;
    if (!parseWhole(s, v) || !std::isfinite(v)) fail(line, ScriptParser::quoted(s) + " is not a number");
    return v;
}

unsigned parseFrames(const std::string& s, int line) {
    // Read into a wider type so that a count past the unsigned range is refused, not wrapped. A
    // minus sign does not parse for an unsigned type; 0 is accepted.
    unsigned long long v = 0;
    if (!parseWhole(s, v) || v > std::numeric_limits<unsigned>::max())
        fail(line, ScriptParser::quoted(s) + " is not a whole number of frames (0 to " +
                       std::to_string(std::numeric_limits<unsigned>::max()) + ")");
    return static_cast<unsigned>(v);
}

unsigned parseSeconds(const std::string& s, int line) {
    double v = 0;
    if (!parseWhole(s, v) || !std::isfinite(v) || v < 0) fail(line, ScriptParser::quoted(s) + " is not a number of seconds");
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 0.6 and becomes 1, 0.008 s is
    // 0.48 and becomes 0. The limit is tested on the double because converting an out-of-range one
    // to unsigned is undefined.
    double frames = std::round(v * ScriptParser::kSecondsToFrames);
    if (frames > std::numeric_limits<unsigned>::max()) fail(line, ScriptParser::quoted(s) + " seconds is too long a wait");
    return static_cast<unsigned>(frames);
}

// A screenshot is drawn at 1 (800 x 480), 2 or 3 times the design size: the scales the art is made at.
int parseScale(const std::string& s, int line) {
    constexpr int kMax = gv::Director::kMaxArtScale;
    unsigned long long v = 0;
    if (!parseWhole(s, v) || v < 1 || v > static_cast<unsigned long long>(kMax))
        fail(line, ScriptParser::quoted(s) + " is not a screenshot scale (1 to " + std::to_string(kMax) + ")");
    return static_cast<int>(v);
}

// Fixed-width digits only: "2026-03-10", "09:05:00".
bool readFields(const std::string& s, char separator, int (&out)[3], const int (&widths)[3]) {
    // With widths 4, 2, 2 the fields of 2026-03-10 start at 0, 5 and 8, and pos ends at 10, the
    // length. 2026-3-10 fails because its second field would be "3-"; trailing text fails the last
    // test. A false return may leave out partly filled.
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t width = static_cast<std::size_t>(widths[i]);
        if (pos + width > s.size()) return false;
        std::string part = s.substr(pos, width);
        for (char c : part)
            if (c < '0' || c > '9') return false;
        out[i] = std::stoi(part);
        pos += width;
        if (i < 2) {
            if (pos >= s.size() || s[pos] != separator) return false;
            ++pos;
        }
    }
    return pos == s.size();
}

std::time_t parseDate(const std::vector<std::string>& args, int line) {
    int ymd[3];
    if (!readFields(args[0], '-', ymd, {4, 2, 2})) fail(line, ScriptParser::quoted(args[0]) + " is not a date YYYY-MM-DD");
    int hms[3] = {ScriptParser::kDefaultHour, 0, 0};
    if (args.size() > 1 && !readFields(args[1], ':', hms, {2, 2, 2}))
        fail(line, ScriptParser::quoted(args[1]) + " is not a time HH:MM:SS");
    // The day has no upper limit here: 2026-04-31 passes and is caught below, once mktime has made
    // it 1 May.
    if (ymd[0] < 1970 || ymd[1] < 1 || ymd[1] > 12 || ymd[2] < 1 || hms[0] > 23 || hms[1] > 59 || hms[2] > 59)
        fail(line, "no such date or time: " + args[0] + (args.size() > 1 ? " " + args[1] : ""));
    std::tm tm{};
    tm.tm_year = ymd[0] - 1900;
    tm.tm_mon = ymd[1] - 1;
    tm.tm_mday = ymd[2];
    tm.tm_hour = hms[0];
    tm.tm_min = hms[1];
    tm.tm_sec = hms[2];
    tm.tm_isdst = -1;
    // mktime rewrites the struct it is given, so it gets a copy and tm keeps the date asked for,
    // to compare against.
    std::tm normalised = tm;
    std::time_t t = std::mktime(&normalised);
    // mktime rolls 2026-02-30 over into March; such a date is a typo, not a wish.
    if (t == static_cast<std::time_t>(-1) || normalised.tm_year != tm.tm_year || normalised.tm_mon != tm.tm_mon ||
        normalised.tm_mday != tm.tm_mday)
        fail(line, "no such date: " + args[0]);
    return t;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    // A run of separators gives no empty words. After the last word end may be npos: substr clamps
    // the length, and the next search from npos finds nothing, which ends the loop.
    while ((at = text.find_first_not_of(ScriptParser::kWordSeparators, at)) != std::string::npos) {
        const std::size_t end = text.find_first_of(ScriptParser::kWordSeparators, at);
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

std::size_t ScriptParser::firstControlByte(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // bytes without this cast.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) return i;
    }
    return std::string::npos;
}

std::string ScriptParser::quoted(const std::string& word) {
    if (word.size() <= kMaxQuotedBytes) return "\"" + printable(word) + "\"";
    // Starts at the first byte left out and backs up to a character's start: with a three-byte
    // character at 199 to 201, the cut moves from 200 to 199 and drops it whole. Escaping comes
    // later and can lengthen the shown text.
    std::size_t cut = kMaxQuotedBytes;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xc0) == 0x80) --cut;  // inside a character
    return "\"" + printable(word.substr(0, cut)) + "...\"";
}

std::string ScriptParser::printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<Command> ScriptParser::parseLine(const std::string& text, int line) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::size_t start = line == 1 && std::string_view(text).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // Spaces, tabs and a CR split words; any other control byte inside one (a NUL would cut a
    // file name short, a vertical tab or form feed would split a word unseen) is a fault of
    // the script, not something to pass on.
    std::vector<std::string> args = splitWords(text.substr(start, text.find('#', start) - start));
    // The cut at '#' also falls inside a word, so "export a#b" names the file a. A line with
    // nothing before the '#' ends here.
    if (args.empty()) return std::nullopt;
    const std::string name = args.front();
    args.erase(args.begin());
    refuseControlBytes(name, line);
    for (const std::string& arg : args) refuseControlBytes(arg, line);

    auto found = syntaxTable().find(name);
    if (found == syntaxTable().end()) fail(line, "unknown command " + ScriptParser::quoted(name));
    const Syntax& syntax = found->second;
    if (args.size() < syntax.minArgs || args.size() > syntax.maxArgs)
        fail(line, "wrong number of arguments, expected: " + std::string(syntax.usage));

    Command command;
    command.kind = syntax.kind;
    command.line = line;
    using K = Command::Kind;
    switch (syntax.kind) {
    case K::Date: command.time = parseDate(args, line); break;
    case K::Seed:
        if (!parseWhole(args[0], command.seed)) fail(line, ScriptParser::quoted(args[0]) + " is not a whole number seed");
        break;
    case K::Wait: command.frames = parseSeconds(args[0], line); break;
    case K::Frames: command.frames = parseFrames(args[0], line); break;
    case K::Tap:
    case K::Down:
    case K::Move:
    case K::Up:
        command.x1 = parseCoordinate(args[0], line);
        command.y1 = parseCoordinate(args[1], line);
        break;
    case K::Swipe:
        command.x1 = parseCoordinate(args[0], line);
        command.y1 = parseCoordinate(args[1], line);
        command.x2 = parseCoordinate(args[2], line);
        command.y2 = parseCoordinate(args[3], line);
        break;
    case K::Key: {
        const std::string written = args.size() > 1 ? args[0] + " " + args[1] : args[0];  // "Keypad Enter"
        std::string_view key = written;
        constexpr std::string_view kShift = "shift+";
        // The size test must come first, since std::equal reads six bytes of key; being strict, it
        // leaves a bare "shift+" to be looked up as it stands. The prefix matches in any case:
        // SHIFT+Tab sets shift and looks up Tab.
        if (key.size() > kShift.size() && std::equal(kShift.begin(), kShift.end(), key.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            command.shift = true;
            key.remove_prefix(kShift.size());
        }
        const std::optional<std::string> name = gv::InputBindings::keyName(key);
        if (!name) fail(line, "unknown key \"" + written + "\"");
        command.name = *name;
        break;
    }
    case K::Pad: {
        const std::optional<gv::PadButton> button = gv::InputBindings::padButton(args[0]);
        if (!button) fail(line, "unknown pad button \"" + args[0] + "\" (a, b, start, up, down, left, right)");
        // Stored under the name padButtonName gives; TouchInput::play looks the button up again
        // from it.
        command.name = gv::InputBindings::padButtonName(*button);
        break;
    }
    case K::Export:
    case K::Import: command.path = args[0]; break;
    case K::Screenshot:
        command.path = args[0];
        if (args.size() > 1) command.scale = parseScale(args[1], line);
        break;
    default: break;
    }
    return command;
}
