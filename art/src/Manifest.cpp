/*
 * Parses line-based lists whose fields are separated by '|'. Both public readers hand a field
 * count and a small parser to readLines, which skips blank and '#' lines, splits the rest and
 * turns whatever exception a parser throws into one error naming path and line.
 */
#include "Manifest.h"

#include <fstream>
#include <stdexcept>

namespace gvart {
namespace {

std::string trim(const std::string& s) {
    // '\r' counts as blank so that a list saved with CRLF line ends parses the same.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits "a | b | c" into its fields; the last field keeps any further '|'.
std::vector<std::string> fields(const std::string& line, std::size_t count) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Stops one field short of count, so with 4, "a.png | 10 | 20 | x | y" gives "x | y" as the
    // last. Too few bars give a shorter vector, which readLines rejects.
    while (out.size() + 1 < count) {
        const auto bar = line.find('|', start);
        if (bar == std::string::npos) break;
        out.push_back(trim(line.substr(start, bar - start)));
        start = bar + 1;
    }
    out.push_back(trim(line.substr(start)));
    return out;
}

template <class Entry, class Parse>
std::vector<Entry> readLines(const std::string& path, std::size_t count, Parse parse) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<Entry> entries;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank and '#' lines are skipped, so the number matches an editor's.
        ++lineNo;
        const std::string text = trim(line);
        if (text.empty() || text[0] == '#') continue;
        const auto parts = fields(text, count);
        try {
            if (parts.size() != count || parts[0].empty()) throw std::invalid_argument("fields");
            entries.push_back(parse(parts));
        } catch (const std::exception&) {
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": malformed entry: " + text);
        }
    }
    return entries;
}

}  // namespace

std::vector<PictureEntry> Manifest::readPictures(const std::string& path) {
    return readLines<PictureEntry>(path, 4, [](const std::vector<std::string>& p) {
        // std::stoi throws on text that is not a number or overflows int; readLines reports both
        // as a malformed entry.
        PictureEntry e{p[0], std::stoi(p[1]), std::stoi(p[2]), p[3]};
        if (e.width <= 0 || e.height <= 0) throw std::invalid_argument("size");
        return e;
    });
}

std::vector<SoundEntry> Manifest::readSounds(const std::string& path) {
    return readLines<SoundEntry>(path, 3, [](const std::vector<std::string>& p) {
        SoundEntry e{p[0], std::stod(p[1]), p[2]};
        if (e.seconds <= 0) throw std::invalid_argument("length");
        return e;
    });
}

}  // namespace gvart
