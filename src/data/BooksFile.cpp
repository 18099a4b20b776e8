/*
 * Packs the store's database and the preferences into one run of bytes, and reads such bytes back
 * only when they hold up to every check here. The layout is a CBOR array of format name, version
 * and a map of the two files, followed by a checksum over the array's bytes. Reading goes from the
 * outside in: size, prefix, version, item structure, checksum, part sizes, then the preferences
 * and the database themselves. The first check that fails ends the reading with its reason in
 * plain words. The database is examined from memory, so nothing on disk is touched.
 */
#include "data/BooksFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "data/BooksShape.h"
#include "data/MoneyBound.h"
#include "data/PreferenceKeys.h"
#include "gv/PreferenceStore.h"

namespace {

using json = nlohmann::json;
using Reading = BooksFile::Reading;

constexpr const char* kNotOurs = "This file is not a Grillvane books file";
// Ends in a colon and a space because damaged() appends the reason to it.
constexpr const char* kDamaged = "This books file is damaged: ";
constexpr const char* kSqliteHeader = "SQLite format 3";  // and its NUL: the first 16 bytes of a database
// Bytes 18 and 19 of a database say which journal writes it (1 a rollback journal, 2 the
// write-ahead log). A file carries a whole database, with no log beside it: it says 1.
constexpr std::size_t kJournalVersionAt = 18;
constexpr unsigned char kRollbackJournal = 1, kWriteAheadLog = 2;

// The keys of the preferences that belong to the machine they were written on.
constexpr const char* kMachineKeys[] = {prefs::kWindowX, prefs::kWindowY, prefs::kWindowWidth, prefs::kWindowHeight,
                                        prefs::kWindowFullScreen};

// The bytes every books file begins with: a CBOR array of three, then the format's name.
std::string expectedPrefix() {
    std::string prefix(1, static_cast<char>(0x83));
    // CBOR keeps a text's length in the low five bits of its first byte only up to 23: a name of
    // ten bytes would start with 0x6a. A longer name would need a separate length byte, and this
    // prefix would no longer match what to_cbor writes in pack().
    prefix += static_cast<char>(0x60 + std::strlen(BooksFile::kFormat));  // a text of under 24 bytes
    return prefix + BooksFile::kFormat;
}

// `foreign` separates a file this game does not take as its own kind (too large, another
// beginning, a newer version) from a books file that is broken, which goes through damaged().
Reading refuse(bool foreign, const std::string& why) {
    Reading r;
    r.foreign = foreign;
    r.refusal = why;
    return r;
}

Reading damaged(const std::string& why) { return refuse(false, kDamaged + why); }

// The checksum of `size` bytes, as the file keeps it.
std::string checksum(const unsigned char* bytes, std::size_t size) {
    // The canonical form has a fixed byte order, so a file written on one machine checks out on
    // another whatever their endianness.
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits(bytes, size));
    return std::string(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest);
}

// Changes only those of the two bytes that equal `from`: a write-ahead database with 2, 2 there
// comes out of (2, 1) with 1, 1. Bytes too short or without the SQLite header pass through
// unchanged, and booksFault() reports them later.
std::string withJournal(std::string books, unsigned char from, unsigned char to) {
    if (books.size() > kJournalVersionAt + 1 && books.compare(0, std::strlen(kSqliteHeader), kSqliteHeader) == 0)
        for (std::size_t at : {kJournalVersionAt, kJournalVersionAt + 1})
            if (static_cast<unsigned char>(books[at]) == from) books[at] = static_cast<char>(to);
    return books;
}

// A CBOR unsigned number at `at` (its first byte there): its value and its length, or nothing
// when the bytes end first. `isNumber` is false for another kind of item.
std::optional<std::uint64_t> cborUnsigned(const unsigned char* bytes, std::size_t size, std::size_t at,
                                          std::size_t& length, bool& isNumber) {
    // The top three bits of a CBOR item's first byte give its kind, 0 being an unsigned number;
    // the low five hold the value itself below 24, or say that 1, 2, 4 or 8 bytes follow for 24 to
    // 27. So 0x05 is 5 in one byte, and 0x19 0x01 0x2c is 1 * 256 + 44 = 300 in three.
    isNumber = at < size && (bytes[at] >> 5) == 0;
    if (at >= size || !isNumber) return std::nullopt;
    const unsigned small = bytes[at] & 0x1f;
    const std::size_t follow = small < 24 ? 0 : small <= 27 ? std::size_t{1} << (small - 24) : 0;
    if (small > 27) {
        isNumber = false;
        return std::nullopt;
    }
    // `isNumber` stays true here, which is how read() tells a version cut off midway from one of
    // the wrong kind.
    if (at + 1 + follow > size) return std::nullopt;
    std::uint64_t value = small < 24 ? small : 0;
    for (std::size_t i = 0; i < follow; ++i) value = value << 8 | bytes[at + 1 + i];
    length = 1 + follow;
    return value;
}

// The file's items as its reader meets them: the array of three at the top, the map of the
// two files inside it, nothing deeper (a file nested past that is not one of ours, and a
// reader that followed it would recurse once a level).
class Parts : public json::json_sax_t {
public:
    // Depth is 0 outside everything, 1 inside the array and 2 inside the map.
    static constexpr int kDeepest = 2;
    std::vector<json> top;                  // the array's items; the map's place holds an object
    std::map<std::string, std::string> files;
    std::string fault;                      // set when the items are not of the format's kinds
    std::size_t errorAt = 0;
    bool parseFailed = false;

    bool null() override { return item(json()); }
    bool boolean(bool v) override { return item(v); }
    bool number_integer(number_integer_t v) override { return item(v); }
    bool number_unsigned(number_unsigned_t v) override { return item(v); }
    bool number_float(number_float_t v, const string_t&) override { return item(v); }
    bool string(string_t& v) override { return item(v); }
    bool binary(binary_t& v) override {
        // Only bytes under a key in the map become a file. A repeated key is refused rather than
        // letting the later bytes replace the earlier ones.
        if (depth_ == 2 && !key_.empty()) {
            if (files.count(key_)) return fail("it holds the part " + key_ + " twice");
            files[key_].assign(v.begin(), v.end());
            key_.clear();
            return true;
        }
        return item(json::binary({}));
    }
    bool start_object(std::size_t) override {
        if (depth_ != kDeepest - 1) return fail("its parts are not of the format's kinds");
        // The object stays empty, since the map's contents go to `files`; it only shows read()
        // that the third item was a map.
        top.push_back(json::object());
        ++depth_;
        return true;
    }
    bool key(string_t& v) override {
        key_ = v;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        // The outermost item is the one array allowed, so an array within the array or the map
        // ends the parse at once.
        if (++depth_ > 1) return fail("its parts are not of the format's kinds");
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        parseFailed = true;
        // read() compares this position with the end of the parsed bytes to tell a cut file from a
        // garbled one.
        errorAt = position;
        return false;
    }

private:
    bool item(json v) {
        if (depth_ == 1) {
            top.push_back(std::move(v));
            return true;
        }
        return fail(depth_ == 2 ? "its part " + key_ + " is not bytes" : "its parts are not of the format's kinds");
    }
    bool fail(const std::string& why) {
        // The first fault is the one kept, and the false returned makes the parser stop.
        if (fault.empty()) fault = why;
        return false;
    }
    int depth_ = 0;
    std::string key_;
};

// One statement of the check, read and let go of.
std::optional<std::vector<json>> firstRow(sqlite3* db, const char* sql) {
    // Gives nothing both when the statement cannot be prepared and when it yields no row, so a
    // caller cannot tell these apart.
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return std::nullopt;
    }
    std::optional<std::vector<json>> row;
    if (sqlite3_step(s) == SQLITE_ROW) {
        row.emplace();
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: row->push_back(static_cast<std::int64_t>(sqlite3_column_int64(s, c))); break;
            case SQLITE_NULL: row->push_back(nullptr); break;
            // Fractions and blobs come back as text too, so a cash of 12.5 arrives as the string
            // "12.5" and fails the callers' test for a whole number. The text is copied because
            // SQLite's pointer ends with the statement.
            default: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                row->push_back(std::string(t ? t : ""));
            }
            }
        }
    }
    sqlite3_finalize(s);
    return row;
}

bool hasTable(sqlite3* db, const char* table) {
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves the statement null, which the test of `s` below turns into "not
    // found". A view of the same name does not count as the table.
    sqlite3_prepare_v2(db, "select 1 from sqlite_master where type='table' and name=?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    const bool found = s && sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

// The last three arguments are positions in the row, not date values. A column that holds no whole
// number reads as 0.
LedgerDate dateOf(const std::vector<json>& row, int year, int month, int day) {
    auto number = [&](int at) { return row[at].is_number_integer() ? static_cast<int>(row[at].get<std::int64_t>()) : 0; };
    return {number(year), number(month), number(day)};
}

// Why the carried User.db is not whole books of the store, as SQLite and the game check them;
// empty when it is, with what it holds in `summary`.
std::string booksFault(const std::string& books, BooksFile::Summary& summary) {
    // An SQLite header is 100 bytes long; the comparison takes in the NUL after the text, hence
    // the + 1.
    if (books.size() < 100 || books.compare(0, std::strlen(kSqliteHeader) + 1, kSqliteHeader, std::strlen(kSqliteHeader) + 1) != 0)
        return "its User.db is not an SQLite database";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite may hand out a connection even when opening fails, so it is closed on this path
        // as well.
        sqlite3_close(db);
        return "its User.db could not be read (" + std::string(sqlite3_errstr(SQLITE_NOMEM)) + ")";
    }
    // The copy must come from SQLite's own allocator: FREEONCLOSE hands it over, and SQLite frees
    // it at close, or at once if deserializing fails. Freeing it here as well would be a double
    // free.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(books.size()));
    std::string fault;
    if (!copy) fault = "its User.db could not be read (out of memory)";
    else {
        std::memcpy(copy, books.data(), books.size());
        const int rc = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(books.size()),
                                           static_cast<sqlite3_int64>(books.size()),
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        if (rc != SQLITE_OK) fault = std::string("its User.db could not be read (") + sqlite3_errstr(rc) + ")";
    }
    if (fault.empty()) {
        // A sound database answers with the single row "ok"; otherwise the first row describes a
        // problem. With no row at all, the connection's own error message takes its place.
        const std::optional<std::vector<json>> verdict = firstRow(db, "PRAGMA integrity_check");
        const std::string text = verdict && !verdict->empty() && (*verdict)[0].is_string() ? (*verdict)[0].get<std::string>()
                                                                                          : sqlite3_errmsg(db);
        if (text != "ok") fault = "SQLite finds its User.db damaged (" + text.substr(0, 200) + ")";
    }
    // Each check from here on runs only while no fault is set, because it leans on the ones
    // before: the columns can be examined once the tables exist, and the queries below name those
    // columns.
    for (const char* table : {"gameInfo", "storeInfo", "playerCash"})
        if (fault.empty() && !hasTable(db, table))
            fault = std::string("its User.db holds no store's books (table ") + table + " is missing)";
    if (fault.empty()) {
        if (std::string why = BooksShape::columnsFault(db); !why.empty()) fault = "its User.db's " + why;
        else if (std::string past = BooksShape::numbersFault(db); !past.empty()) fault = "its User.db's " + past;
    }
    if (fault.empty()) {
        const auto store = firstRow(db, "select openYear, openMonth, openDay from storeInfo where ID=1");
        const auto cash = firstRow(db, "select cash from playerCash where ID=1");
        if (!store) fault = "its User.db's table storeInfo holds no store";
        else if (!cash || !(*cash)[0].is_number_integer() || !MoneyBound::contains((*cash)[0].get<std::int64_t>()))
            fault = "its User.db's table playerCash holds no cash that is a whole number within " +
                    std::to_string(MoneyBound::kMost) + " either way";
        else {
            summary.cash = (*cash)[0].get<std::int64_t>();
            summary.opened = dateOf(*store, 0, 1, 2);
            const auto days = firstRow(db, "select count(*) from gameInfo");
            summary.days = days ? static_cast<int>((*days)[0].get<std::int64_t>()) : 0;
            // With no days in the ledger there is no row, and `summary.newest` keeps the value it
            // came with.
            if (const auto newest =
                    firstRow(db, "select year, month, day from gameInfo order by year desc, month desc, day desc limit 1"))
                summary.newest = dateOf(*newest, 0, 1, 2);
        }
    }
    sqlite3_close(db);
    return fault;
}

// Why the carried preferences are not what the game reads as its settings; empty when they are.
std::string preferencesFault(const std::string& text) {
    std::string why;
    const std::optional<json> parsed = gv::PreferenceStore::parse(text, why);
    if (!parsed) return "its preferences.json " + why;
    const auto cash = parsed->find(prefs::kTotalMoney);
    // Preferences without a stored cash are accepted.
    if (cash == parsed->end()) return {};
    // The JSON library keeps non-negative numbers as unsigned, and these are compared unsigned:
    // 18446744073709551615 read as a signed number would turn into -1 and pass the bound.
    const bool whole = cash->is_number_integer() &&
                       (cash->is_number_unsigned() ? cash->get<std::uint64_t>() <= static_cast<std::uint64_t>(MoneyBound::kMost)
                                                   : MoneyBound::contains(cash->get<std::int64_t>()));
    return whole ? std::string() : "its preferences.json holds a \"totalMoney\" that is not a whole number within the bound";
}

}  // namespace

std::string BooksFile::portablePreferences(const std::string& text) {
    std::string why;
    // Text that does not parse becomes an empty object, so the result is always a readable
    // settings file. A caller that must refuse bad text has to check it first, as read() does.
    json values = gv::PreferenceStore::parse(text, why).value_or(json::object());
    for (const char* key : kMachineKeys) values.erase(key);
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw.
    return values.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

std::vector<unsigned char> BooksFile::pack(const Contents& contents) {
    const std::string books = withJournal(contents.books, kWriteAheadLog, kRollbackJournal);
    const std::string preferences = portablePreferences(contents.preferences);
    json files = json::object();
    files[kBooksPart] = json::binary(std::vector<std::uint8_t>(books.begin(), books.end()));
    files[kPreferencesPart] = json::binary(std::vector<std::uint8_t>(preferences.begin(), preferences.end()));
    std::vector<unsigned char> out = json::to_cbor(json::array({kFormat, kVersion, std::move(files)}));
    // The sum covers the whole CBOR array and stands after it, outside the CBOR, so read() takes
    // it off the end before parsing.
    const std::string sum = checksum(out.data(), out.size());
    out.insert(out.end(), sum.begin(), sum.end());
    return out;
}

// Needs only the size, so it can be asked before any bytes are loaded. A file of exactly
// kMaxFileBytes passes.
std::string BooksFile::sizeRefusal(unsigned long long size) {
    if (size <= kMaxFileBytes) return {};
    return std::string(kNotOurs) + ": it is " + std::to_string(size) + " bytes, and a books file is at most " +
           std::to_string(kMaxFileBytes);
}

BooksFile::Reading BooksFile::read(const unsigned char* bytes, std::size_t size) {
    if (std::string tooLarge = sizeRefusal(size); !tooLarge.empty()) return refuse(true, tooLarge);
    const std::string prefix = expectedPrefix();
    // Only as many bytes as the file has are compared: one that ends inside the prefix but matches
    // so far goes on to be reported as cut short, while an empty one is not ours.
    if (size == 0 || std::memcmp(bytes, prefix.data(), std::min(size, prefix.size())) != 0) return refuse(true, kNotOurs);
    constexpr const char* kCutShort = "it is cut short";
    std::size_t versionLength = 0;
    bool isNumber = false;
    const std::optional<std::uint64_t> version = cborUnsigned(bytes, size, prefix.size(), versionLength, isNumber);
    if (!version) return damaged(isNumber || size <= prefix.size() ? kCutShort : "its version is not a number");
    // Judged before the structure and the checksum, since a newer version may arrange everything
    // after this number differently.
    if (*version > kVersion)
        return refuse(true, "This books file was made by a newer version of the game (books file version " +
                                std::to_string(*version) + "); this game reads version " + std::to_string(kVersion));
    if (*version == 0) return damaged("its version is 0");
    // Without this the subtraction below could wrap around for a file shorter than its checksum.
    if (size < prefix.size() + versionLength + kChecksumBytes) return damaged(kCutShort);

    const std::size_t body = size - kChecksumBytes;
    Parts parts;
    // The final `true` makes the parser insist on using up the whole body, so stray bytes between
    // the array and the checksum are an error.
    const bool parsed = json::sax_parse(bytes, bytes + body, &parts, json::input_format_t::cbor, true);
    if (!parsed) {
        // A fault set by Parts means the bytes were readable CBOR of the wrong shape; without one,
        // the parser itself gave up.
        if (!parts.fault.empty()) return damaged(parts.fault);
        return damaged(parts.errorAt >= body ? kCutShort : "its parts cannot be read");
    }
    // Compared only after the parse, so that a file missing its tail is called cut short instead
    // of changed: its last 16 bytes would not be a checksum at all.
    if (checksum(bytes, body) != std::string(reinterpret_cast<const char*>(bytes + body), kChecksumBytes))
        return damaged("its checksum does not match (a byte of it was changed)");
    if (parts.top.size() != 3 || parts.top[0] != kFormat || !parts.top[2].is_object() || parts.files.size() != 2 ||
        !parts.files.count(kBooksPart) || !parts.files.count(kPreferencesPart))
        return damaged("it does not hold the books' two files");

    Reading r;
    // The file may come from elsewhere with the write-ahead mark still set, and SQLite cannot use
    // a deserialized database that carries it. This has to precede booksFault().
    r.contents.books = withJournal(std::move(parts.files[kBooksPart]), kWriteAheadLog, kRollbackJournal);
    r.contents.preferences = std::move(parts.files[kPreferencesPart]);
    if (r.contents.books.size() > kMaxBooksBytes)
        return damaged("its User.db is " + std::to_string(r.contents.books.size()) + " bytes, more than the " +
                       std::to_string(kMaxBooksBytes) + " the store's books can be");
    if (r.contents.preferences.size() > kMaxPreferencesBytes)
        return damaged("its preferences.json is " + std::to_string(r.contents.preferences.size()) +
                       " bytes, more than the " + std::to_string(kMaxPreferencesBytes) + " the settings can be");
    // The settings go first, being far cheaper to check than the database. Either refusal returns
    // a fresh Reading, so contents that failed are not handed on.
    if (std::string why = preferencesFault(r.contents.preferences); !why.empty()) return damaged(why);
    if (std::string why = booksFault(r.contents.books, r.summary); !why.empty()) return damaged(why);
    // Must follow preferencesFault(), as this would quietly turn unreadable settings into empty
    // ones. The machine's keys are dropped here too, in case the file still carries them.
    r.contents.preferences = portablePreferences(r.contents.preferences);
    r.ok = true;
    return r;
}

std::string BooksFile::fileName(long long unixTime) {
    const std::time_t t = static_cast<std::time_t>(unixTime);
    // Local time, so the name shows the player's own clock: a save at 14:05:09 ends its stamp in
    // 140509. The stamp runs from year to second, so names sort by time as plain text.
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(kNamePrefix) + stamp + kExtension;
}
