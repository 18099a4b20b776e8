// A books file: the books and settings written out whole, read back only when whole and ours,
// and put in place of the store's own with those kept aside.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "DataTestSupport.h"
#include "app/BooksTransfer.h"
#include "data/BooksFile.h"
#include "data/BooksReplace.h"
#include "data/PreferenceKeys.h"
#include "gv/Audio.h"
#include "gv/Engine.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using datatest::readWhole;
using datatest::Rows;

// The checksum a books file ends with, for files made by hand here.
Bytes withChecksum(Bytes body) {
    XXH128_canonical_t sum;
    XXH128_canonicalFromHash(&sum, XXH3_128bits(body.data(), body.size()));
    body.insert(body.end(), sum.digest, sum.digest + sizeof sum.digest);
    return body;
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A books file of these two files' bytes as they are, made by hand as the format has it.
Bytes handPacked(const std::string& books, const std::string& preferences) {
    nlohmann::json files = {{"User.db", nlohmann::json::binary(Bytes(books.begin(), books.end()))},
                            {"preferences.json", nlohmann::json::binary(Bytes(preferences.begin(), preferences.end()))}};
    return withChecksum(nlohmann::json::to_cbor(nlohmann::json::array({"grillvane-books", 1, files})));
}

// A database of `sql` as its file's bytes.
std::string databaseOf(const std::string& sql) {
    const fs::path folder = gvtest::makeTempFolder("gvbooksfile");
    const std::string path = (folder / "other.db").string();
    datatest::sqliteCli(path, sql);
    std::string bytes = readWhole(path);
    fs::remove_all(folder);
    return bytes;
}

class BooksFileTest : public datatest::StoreTest {
protected:
    // The books of a store opened on 10 March with 120 taken and the music at 40 %, as a file.
    Bytes exported() {
        launchAt(2026, 3, 10);
        books().book(120);
        gv::PreferenceStore::instance().setInt(prefs::kMusicVolume, 40);
        gv::PreferenceStore::instance().setInt(prefs::kWindowX, 77);
        const BooksTransfer::Export file = BooksTransfer::exportBooks();
        EXPECT_EQ(file.refusal, "");
        return file.bytes;
    }
    BooksFile::Contents contentsOf(const Bytes& file) {
        const BooksFile::Reading r = BooksFile::read(file);
        EXPECT_TRUE(r.ok) << r.refusal;
        return r.contents;
    }
};

TEST_F(BooksFileTest, AFileReadsBackAsTheBooksAndSettingsItWasMadeOf) {
    const Bytes file = exported();
    const BooksFile::Reading r = BooksFile::read(file);
    ASSERT_TRUE(r.ok) << r.refusal;
    EXPECT_EQ(r.summary.cash, 5120);
    EXPECT_EQ(r.summary.days, 1);
    EXPECT_EQ(r.summary.newest, (LedgerDate{2026, 3, 10}));
    EXPECT_EQ(r.summary.opened, (LedgerDate{2026, 3, 10}));
    const nlohmann::json settings = nlohmann::json::parse(r.contents.preferences);
    EXPECT_EQ(settings[prefs::kMusicVolume], 40);
    EXPECT_FALSE(settings.contains(prefs::kWindowX)) << "a window's place stays with its machine";
    // A whole database, no log beside it: its header says so.
    EXPECT_EQ(r.contents.books.substr(18, 2), std::string("\x01\x01", 2));
    // The same contents make the same bytes, whichever host packs them.
    EXPECT_EQ(BooksFile::pack(r.contents), file);
}

TEST_F(BooksFileTest, DamagedAndForeignFilesAreRefusedInPlainWords) {
    const Bytes good = exported();
    const BooksFile::Contents contents = contentsOf(good);
    auto packed = [&](const std::function<void(BooksFile::Contents&)>& change) {
        BooksFile::Contents c = contents;
        change(c);
        return BooksFile::pack(c);
    };
    auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + static_cast<long>(n)); };
    auto flipped = [&](std::size_t at) {
        Bytes b = good;
        b[at] ^= 0x10;
        return b;
    };
    // The prefix of every books file, then a version of 2 and nothing else of ours.
    Bytes newer(good.begin(), good.begin() + 18);
    newer[17] = 2;
    Bytes otherFormat = good;
    otherFormat[16] = 'z';
    // Nested a hundred thousand arrays deep, checksum and all: read no further than the format goes.
    Bytes nested(good.begin(), good.begin() + 18);
    nested.insert(nested.end(), 100000, 0x81);
    nested.push_back(0x00);
    const std::string notTheBooks = databaseOf("create table recipes(name text); insert into recipes values('chips');");
    std::string garbled = contents.books;
    for (std::size_t i = 100; i < garbled.size(); i += 7) garbled[i] = static_cast<char>(garbled[i] ^ 0x5a);
    const std::string cashPastTheBound = databaseOf(
        "create table gameInfo(ID integer primary key autoincrement, month integer, day integer, money integer, year "
        "integer); insert into gameInfo (month, day, money, year) values (3, 10, 0, 2026);"
        "create table storeInfo(ID integer primary key autoincrement, openMonth integer, openDay integer, count "
        "integer, openYear integer); insert into storeInfo (openMonth, openDay, count, openYear) values (3, 10, 1, "
        "2026); create table playerCash(ID integer primary key, cash integer not null, pendingToken integer not null "
        "default 0); insert into playerCash (ID, cash) values (1, 9007199254740992);");

    const struct {
        const char* what;
        Bytes file;
        bool foreign;
        const char* says;
    } cases[] = {
        {"an empty file", {}, true, "This file is not a Grillvane books file"},
        {"a picture", bytesOf("\x89PNG\r\n\x1a\n and the rest of it"), true, "This file is not a Grillvane books file"},
        {"another format", otherFormat, true, "This file is not a Grillvane books file"},
        {"a newer version", newer, true, "made by a newer version of the game (books file version 2)"},
        {"too large", Bytes(BooksFile::kMaxFileBytes + 1, 0x83), true, "a books file is at most"},
        {"cut inside its name", cut(9), false, "damaged: it is cut short"},
        {"cut after its version", cut(18), false, "damaged: it is cut short"},
        {"cut in half", cut(good.size() / 2), false, "damaged: it is cut short"},
        {"its last byte missing", cut(good.size() - 1), false, "damaged: it is cut short"},
        {"a byte of its books changed", flipped(good.size() / 2), false, "damaged: its checksum does not match"},
        {"a byte of its checksum changed", flipped(good.size() - 3), false, "damaged: its checksum does not match"},
        {"nested past the format", withChecksum(nested), false, "damaged: its parts are not of the format's kinds"},
        {"a database that is not the books",
         packed([&](BooksFile::Contents& c) { c.books = notTheBooks; }), false,
         "damaged: its User.db holds no store's books (table gameInfo is missing)"},
        {"books SQLite finds damaged", packed([&](BooksFile::Contents& c) { c.books = garbled; }), false,
         "damaged: SQLite finds its User.db damaged"},
        {"books that are no database", packed([](BooksFile::Contents& c) { c.books = std::string(4096, 'x'); }),
         false, "damaged: its User.db is not an SQLite database"},
        {"a cash past the bound", packed([&](BooksFile::Contents& c) { c.books = cashPastTheBound; }), false,
         "damaged: its User.db's table playerCash holds no cash that is a whole number"},
        {"books larger than books can be",
         packed([](BooksFile::Contents& c) { c.books.resize(BooksFile::kMaxBooksBytes + 1); }), false,
         "damaged: its User.db is 8388609 bytes, more than the 8388608"},
        {"preferences cut short", handPacked(contents.books, "{\"hasMusic\": tr"), false,
         "damaged: its preferences.json is not whole JSON"},
        {"a cash copy past the bound", handPacked(contents.books, "{\"totalMoney\": 9007199254740992}"), false,
         "damaged: its preferences.json holds a \"totalMoney\" that is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BooksFile::Reading r = BooksFile::read(c.file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.foreign, c.foreign);
        EXPECT_NE(r.refusal.find(c.says), std::string::npos) << r.refusal;
    }
    // The preferences' own bound is that of the store that reads them: a larger part is refused
    // before it is read.
    const Bytes largeSettings =
        handPacked(contents.books, "{\"x\": \"" + std::string(BooksFile::kMaxPreferencesBytes, 'a') + "\"}");
    EXPECT_NE(BooksFile::read(largeSettings).refusal.find("its preferences.json is"), std::string::npos);
}

TEST_F(BooksFileTest, ReplacedBooksAreTheFilesAndTheOldOnesAreKeptAside) {
    const BooksFile::Contents incoming = contentsOf(exported());
    // Another store: opened later, with other takings, the music off and its own window place.
    own.reset();
    session.reset();
    fs::remove_all(env.dataDir);
    fs::create_directories(env.dataDir);
    launchAt(2026, 4, 2);
    books().book(30);
    gv::PreferenceStore& store = gv::PreferenceStore::instance();
    store.setBool(prefs::kHasMusic, false);
    store.setInt(prefs::kWindowX, 300);
    store.flush();
    const std::string oldBooks = datatest::sqliteOnDisk(dbPath(), "select cash from playerCash");

    BooksTransfer::replace(incoming, "/somewhere/Grillvane-books-20260310-120000.gvbooks");
    env.frames(2);

    EXPECT_EQ(books().cash(), 5120) << "the file's cash";
    EXPECT_EQ(ledger(), (Rows{{2026, 3, 10, 120}, {2026, 4, 2, 0}})) << "the file's days, and today's rolled in";
    gv::PreferenceStore& now = gv::PreferenceStore::instance();
    EXPECT_EQ(now.getInt(prefs::kMusicVolume, 100), 40);
    EXPECT_TRUE(prefs::hasMusic());
    EXPECT_EQ(gv::Audio::instance().musicVolume(), 40) << "heard at once";
    EXPECT_EQ(gv::Audio::instance().currentMusic(), "bkMusic.mp3");
    EXPECT_EQ(now.getInt(prefs::kWindowX, 0), 300) << "this machine's window place";

    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(env.dataDir))
        if (e.path().filename().string().find(BooksReplace::kAsideInfix) != std::string::npos)
            kept.push_back(e.path().filename().string());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].rfind("User.db.before-import-", 0), 0u);
    EXPECT_EQ(kept[1].rfind("preferences.json.before-import-", 0), 0u);
    EXPECT_EQ(datatest::sqliteCli(env.dataDir + "/" + kept[0], "select cash from playerCash"), oldBooks);
    EXPECT_FALSE(nlohmann::json::parse(readWhole(env.dataDir + "/" + kept[1]))[prefs::kHasMusic].get<bool>());

    // A second file taken in keeps the first's copies and one of its own.
    BooksTransfer::replace(incoming, "again.gvbooks");
    env.frames(2);
    std::size_t copies = 0;
    for (const auto& e : fs::directory_iterator(env.dataDir))
        copies += e.path().filename().string().find(BooksReplace::kAsideInfix) != std::string::npos;
    EXPECT_EQ(copies, 4u);
}

// What a kill leaves of an import is finished or undone at the next start, before anything
// of the books is read.
TEST_F(BooksFileTest, AnImportAKillInterruptedIsFinishedOnceBegunAndUndoneBefore) {
    const BooksFile::Contents incoming = contentsOf(exported());
    own.reset();
    session.reset();
    const std::string folder = env.dataDir + "/";
    const std::string before = readWhole(dbPath());

    // Written but not yet begun: the books stay.
    fs::create_directory(folder + "books-import-100.part");
    datatest::writeWhole(folder + "books-import-100.part/User.db", "half");
    EXPECT_NE(BooksReplace::finishInterrupted(folder).find("removed"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder + "books-import-100.part"));
    EXPECT_EQ(readWhole(dbPath()), before);

    // Begun, killed after the old books went aside and before the new ones came: they come.
    fs::create_directory(folder + "books-import-200");
    datatest::writeWhole(folder + "books-import-200/User.db", incoming.books);
    datatest::writeWhole(folder + "books-import-200/preferences.json", incoming.preferences);
    fs::rename(dbPath(), folder + "User.db.before-import-200");
    EXPECT_NE(BooksReplace::finishInterrupted(folder).find("now in place"), std::string::npos);
    EXPECT_EQ(readWhole(dbPath()), incoming.books);
    EXPECT_EQ(readWhole(folder + "User.db.before-import-200"), before);
    EXPECT_EQ(readWhole(folder + "preferences.json"), incoming.preferences);
    EXPECT_TRUE(fs::exists(folder + "preferences.json.before-import-200"));
    EXPECT_FALSE(fs::exists(folder + "books-import-200"));
    EXPECT_EQ(BooksReplace::finishInterrupted(folder), "") << "nothing left to do";
}

}  // namespace
