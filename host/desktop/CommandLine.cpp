/*
 * Turns the program's arguments into a CommandLine, and finds the resource folder from the place
 * of the executable. parse() goes over the arguments twice, first for control bytes and then flag
 * by flag, and checks afterwards which flags may stand together. The first problem ends it with
 * nullopt and a message in error, so a caller never gets half-read options. A flag given twice
 * keeps its later value.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ScriptParser.h"

namespace {

// Takes the whole text as a decimal number or fails. from_chars skips no spaces and accepts no
// sign for an unsigned type, so " 5", "+5" and "-1" are refused, as is an empty text; "12x" fails
// because ptr stops at the x. A number too large for unsigned long comes back as an error in ec
// rather than wrapped.
bool parseCount(const std::string& text, unsigned long& out, unsigned long max) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out <= max;
}

}  // namespace

const char* CommandLine::usage() {
    return "usage: grillvane [--data-dir DIR] [--res-dir DIR] [--override-dir DIR] [--record FILE]\n"
           "                 [--width W] [--height H] [--frames N] [--renderer auto|gl|software] [--import FILE]\n"
           "       grillvane --headless --data-dir DIR [--res-dir DIR] [--override-dir DIR] [--script FILE|-] [--demo]\n"
           "                 [--autoplay S [--autoplay-mode M] [--autoplay-type T] [--autoplay-input taps|keys|pad]]\n"
           "                 [--monkey N [--seed S]]\n"
           "                 [--renderer auto|gl|software]\n"
           "       grillvane --help | --version\n"
           "Headless commands, one a line ('#' starts a comment): date YYYY-MM-DD [HH:MM:SS], seed N, launch,\n"
           "  wait S, frames N, tap X Y, down X Y, move X Y, up X Y, swipe X1 Y1 X2 Y2, back, key NAME, pad BUTTON,\n"
           "  background, foreground, dump, screenshot FILE.png, export FILE, import FILE, quit\n";
}

std::string CommandLine::versionLine() { return std::string("grillvane ") + GV_VERSION; }

std::optional<CommandLine> CommandLine::parse(int argc, char** argv, std::string& error) {
    CommandLine options;
    // A control byte in a flag or a value (a folder or script name) is never meant: it is
    // refused before anything is used.
    for (int i = 1; i < argc; ++i)
        if (ScriptParser::firstControlByte(argv[i]) != std::string::npos) {
            error = "the argument " + ScriptParser::quoted(argv[i]) + " holds a control byte";
            return std::nullopt;
        }
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::optional<std::string> inlineValue;
        // Cut at the first '=' only, so a value may hold more of them: --data-dir=/tmp/a=b gives
        // /tmp/a=b. Words without the leading "--" are left whole.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // Without an inline value this moves i on to the next word, so it must be called at most
        // once per flag. That word is taken even when it looks like a flag: --script --demo names
        // a script called --demo.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < argc) return std::string(argv[++i]);
            error = flag + " needs a value";
            return std::nullopt;
        };
        // True when the flag stands alone; otherwise the message is already set and the caller
        // just returns.
        auto noValue = [&]() {
            if (inlineValue) error = flag + " takes no value";
            return !inlineValue;
        };
        unsigned long number = 0;
        if (flag == "--headless") { if (!noValue()) return std::nullopt; options.headless = true; }
        else if (flag == "--demo") { if (!noValue()) return std::nullopt; options.demo = true; }
        else if (flag == "--help" || flag == "-h") { options.help = true; }
        else if (flag == "--version") { if (!noValue()) return std::nullopt; options.version = true; }
        else if (flag == "--data-dir" || flag == "--res-dir" || flag == "--override-dir" || flag == "--script" ||
                 flag == "--record" || flag == "--import") {
            auto v = value();
            if (!v) return std::nullopt;
            // --data-dir= gives an empty value, not a missing one. It is refused because an empty
            // string in these options means that the flag was not given.
            if (v->empty()) { error = flag + " needs a value"; return std::nullopt; }
            if (flag == "--data-dir") options.dataDir = *v;
            else if (flag == "--res-dir") options.resDir = *v;
            else if (flag == "--override-dir") options.overrideDir = *v;
            else if (flag == "--script") { options.script = *v; options.scriptGiven = true; }
            else if (flag == "--import") options.importFile = *v;
            else options.record = *v;
        } else if (flag == "--renderer") {
            auto v = value();
            if (!v) return std::nullopt;
            if (*v != "auto" && *v != "gl" && *v != "software") {
                error = "--renderer is auto, gl or software, not " + ScriptParser::quoted(*v);
                return std::nullopt;
            }
            options.renderer = *v;
        } else if (flag == "--width" || flag == "--height" || flag == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            // Sizes run from 1 to 16384, which fits the int they are stored in. Frames may be 0,
            // the same as the default.
            const unsigned long max = flag == "--frames" ? 1000000000ul : 16384ul;
            if (!parseCount(*v, number, max) || (flag != "--frames" && number == 0)) {
                error = flag + " needs a whole number, not " + ScriptParser::quoted(*v);
                return std::nullopt;
            }
            if (flag == "--width") options.width = static_cast<int>(number);
            else if (flag == "--height") options.height = static_cast<int>(number);
            else options.maxFrames = number;
            if (flag != "--frames") options.sizeGiven = true;
        } else if (flag == "--autoplay") {
            auto v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            const double seconds = std::strtod(v->c_str(), &end);
            // strtod stops at the first character it cannot use, so "1.5s" is refused by the check
            // on end. Writing !(seconds >= 0) also refuses "nan", for which every such comparison
            // is false; "inf" falls to the upper bound.
            if (v->empty() || *end != '\0' || !(seconds >= 0) || seconds > 1e7) {
                error = "--autoplay needs seconds, not " + ScriptParser::quoted(*v);
                return std::nullopt;
            }
            options.autoplaySeconds = seconds;
        } else if (flag == "--autoplay-mode" || flag == "--autoplay-type") {
            auto v = value();
            if (!v) return std::nullopt;
            const unsigned long max = flag == "--autoplay-mode" ? 1 : 2;
            if (!parseCount(*v, number, max)) {
                error = flag + " needs 0.." + std::to_string(max) + ", not " + ScriptParser::quoted(*v);
                return std::nullopt;
            }
            (flag == "--autoplay-mode" ? options.autoplayMode : options.autoplayType) = static_cast<int>(number);
        } else if (flag == "--autoplay-input") {
            auto v = value();
            if (!v) return std::nullopt;
            if (*v != "taps" && *v != "keys" && *v != "pad") {
                error = "--autoplay-input needs taps, keys or pad, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.autoplayInput = *v;
        } else if (flag == "--monkey" || flag == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            if (!parseCount(*v, number, ~0ul)) {
                error = flag + " needs a whole number, not " + ScriptParser::quoted(*v);
                return std::nullopt;
            }
            // Even --monkey 0 fills the optional, so the check on --seed below counts it as given.
            if (flag == "--monkey") options.monkeyEvents = number;
            else options.monkeySeed = number;
        } else {
            // No branch has called value() here, so argv[i] is still the flag itself, shown with
            // its '=' part. Stray words without dashes end here too.
            error = "unknown flag " + ScriptParser::quoted(argv[i]);
            return std::nullopt;
        }
    }
    // Help and version skip the checks on combinations, so --headless --help works without a data
    // folder. An unknown flag still fails, having been met in the loop.
    if (options.help || options.version) return options;
    // These checks wait until all flags are read, so the order in which they are given does not
    // matter.
    if (options.headless && options.dataDir.empty()) {
        error = "--headless needs --data-dir DIR (the run's own folder for User.db and preferences)";
        return std::nullopt;
    }
    if (!options.monkeyEvents && options.monkeySeed != 1) {
        error = "--seed belongs to --monkey N";
        return std::nullopt;
    }
    if (options.headless && !options.importFile.empty()) {
        error = "--import belongs to a window run; a headless run has the command import FILE";
        return std::nullopt;
    }
    if (options.headless && !options.record.empty()) {
        error = "--record belongs to a window run; a headless run is already a script";
        return std::nullopt;
    }
    return options;
}

std::string CommandLine::findResources() {
    std::error_code ec;
    // The link leads to the running program's file, so the search does not depend on the working
    // directory or on how the program was started.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // The first folder that exists wins, so a res folder beside the program hides an installed
    // one. An error from is_directory counts as not there.
    for (const auto& candidate : {exe.parent_path() / "res", exe.parent_path() / GV_RESOURCES_FROM_PROGRAM})
        if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec).string();
    return {};
}
