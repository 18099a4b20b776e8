#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/LedgerDate.h"

// The player's books as one file to keep or to take to another copy of the game, the same
// bytes whichever host wrote it: a CBOR array (RFC 8949, by nlohmann/json) of the format's
// name, its version and a map of the two files, "User.db" and "preferences.json", each as its
// bytes; then the XXH3 128-bit checksum of everything before it (16 bytes, big-endian).
//
// Reading checks the file whole before anything is taken from it, and tells a foreign file
// (not ours, or of a newer version) from a damaged one (cut short, a byte changed, parts of
// the wrong kind or past their bounds, books that SQLite finds damaged or that are not the
// store's books, preferences the game would not read). A window's place in the preferences
// belongs to the machine it was on: it never goes into a file, and one in a file is not taken.
class BooksFile {
public:
    static constexpr const char* kFormat = "grillvane-books";
    static constexpr unsigned kVersion = 1;
    static constexpr std::size_t kChecksumBytes = 16;
    static constexpr const char* kBooksPart = "User.db";
    static constexpr const char* kPreferencesPart = "preferences.json";
    // The store's books are a few pages a month; past this they are not the game's.
    static constexpr std::size_t kMaxBooksBytes = 8u << 20;
    static constexpr std::size_t kMaxPreferencesBytes = 1u << 20;  // as the preference store reads
    static constexpr std::size_t kMaxFileBytes = kMaxBooksBytes + kMaxPreferencesBytes + 4096;
    // What the hosts name a file they write: "Grillvane-books-YYYYMMDD-HHMMSS.gvbooks".
    static constexpr const char* kNamePrefix = "Grillvane-books-";
    static constexpr const char* kExtension = ".gvbooks";

    // What the file carries: the two files' bytes.
    struct Contents {
        std::string books;        // User.db, a whole database (no log beside it)
        std::string preferences;  // preferences.json
    };
    // What the books in a checked file hold, for the player to decide on.
    struct Summary {
        std::int64_t cash = 0;
        int days = 0;       // the ledger's rows
        LedgerDate newest;  // the latest day that has a row
        LedgerDate opened;  // the store's opening day
    };
    // A file read: its contents and summary, or why it is refused, in plain words for the
    // player ("This file is not a Grillvane books file", "This books file is damaged: ...").
    struct Reading {
        bool ok = false;
        bool foreign = false;  // not a books file of ours (or of a newer version) rather than damaged
        std::string refusal;
        Contents contents;
        Summary summary;
    };

    // The file of these contents: their preferences without a window's place.
    static std::vector<unsigned char> pack(const Contents& contents);
    static Reading read(const unsigned char* bytes, std::size_t size);
    static Reading read(const std::vector<unsigned char>& bytes) { return read(bytes.data(), bytes.size()); }
    // The refusal for a file of `size` bytes that is not read at all, or empty when it may be.
    static std::string sizeRefusal(unsigned long long size);
    // The preferences' text without the keys that belong to the machine (a window's place).
    static std::string portablePreferences(const std::string& text);
    // A file's name for a moment, local time: "Grillvane-books-20260310-093000.gvbooks".
    static std::string fileName(long long unixTime);
};
