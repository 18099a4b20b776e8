/*
 * Runs the preference store against real files in the fixture's temporary folder and checks what
 * is left on disk, in memory and in the log. A test typically puts a preferences.json in place,
 * calls load, perhaps changes values, then flushes and lists the folder. Two promises recur: a
 * store that cannot be used is renamed to a .bad- name instead of being lost, and a flush replaces
 * the file through a temporary one. Many checks count log lines, and taking the log empties it, so
 * the place of each take matters.
 */
#include <climits>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "ServiceFixture.h"
#include "gv/PreferenceStore.h"

namespace {

using Prefs = ServiceFixture;

gv::PreferenceStore& store() { return gv::PreferenceStore::instance(); }

TEST_F(Prefs, FlushWritesOneJsonFileThatLoadsBack) {
    store().load();
    store().setBool("hasMusic", false);
    store().setInt("totalMoney", 5230);
    store().setString("Time1", "2026-03-10 12:00");
    ASSERT_TRUE(store().flush());

    // Readable by a standard tool, and nothing but the store left in the folder.
    auto onDisk = nlohmann::json::parse(read(path("preferences.json")));
    EXPECT_EQ(onDisk, (nlohmann::json{{"hasMusic", false}, {"totalMoney", 5230}, {"Time1", "2026-03-10 12:00"}}));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"preferences.json"});

    // Emptying the memory first proves that the values below come from the file; the default of -1
    // shows that nothing was left behind.
    store().clearInMemory();
    EXPECT_EQ(store().getInt("totalMoney", -1), -1);
    store().load();
    EXPECT_FALSE(store().getBool("hasMusic", true));
    EXPECT_EQ(store().getInt("totalMoney"), 5230);
    EXPECT_EQ(store().getString("Time1"), "2026-03-10 12:00");
}

TEST_F(Prefs, MissingFileGivesDefaultsWithoutComplaint) {
    // This value is set but never flushed. The load has to drop it, because loading replaces what
    // is in memory even when there is no file to read.
    store().setInt("leftover", 3);
    store().load();
    EXPECT_TRUE(store().all().empty());
    EXPECT_TRUE(store().getBool("hasMusic", true));
    EXPECT_TRUE(gv::Log::instance().take().empty());
}

TEST_F(Prefs, ValuesOfAnotherTypeReadAsTheDefault) {
    write(path("preferences.json"),
          R"({"flag": 1, "count": true, "name": 7, "big": 4294967296, "negative": -5, "real": 2.5, "text": "x"})");
    store().load();
    EXPECT_TRUE(store().getBool("flag", true));
    // A true is not read as 1, so the default of 9 comes back.
    EXPECT_EQ(store().getInt("count", 9), 9);
    EXPECT_EQ(store().getString("name", "dflt"), "dflt");
    // 4294967296 is 2 to the power 32 and would become 0 if it were cut to 32 bits; getting 9
    // shows that the range is checked first.
    EXPECT_EQ(store().getInt("big", 9), 9);  // out of int range
    EXPECT_EQ(store().getInt("negative", 9), -5);
    // A fraction is not rounded or cut to 2.
    EXPECT_EQ(store().getInt("real", 9), 9);
    EXPECT_EQ(store().getString("text"), "x");
    EXPECT_EQ(store().getInt("text", 9), 9);
}

struct DamagedFile {
    const char* what;
    std::string content;
    // Lets gtest print the short name of a case instead of its content, which runs to two million
    // characters for the largest one.
    friend void PrintTo(const DamagedFile& d, std::ostream* os) { *os << d.what; }
};

class DamagedPrefs : public ServiceFixture, public ::testing::WithParamInterface<DamagedFile> {};

// Runs once per damaged content below. The load must leave memory empty, rename the file with its
// bytes unchanged and log one line that names the kept copy, so that a user can find it.
TEST_P(DamagedPrefs, IsMovedAsideKeptAndTheDefaultsApply) {
    write(path("preferences.json"), GetParam().content);
    store().load();

    EXPECT_TRUE(store().all().empty());
    auto names = filesInDir();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("preferences.json.bad-", 0), 0u) << names[0];
    EXPECT_EQ(read(path(names[0])), GetParam().content);
    auto log = gv::Log::instance().take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(names[0]), std::string::npos) << log[0];

    // The next flush writes a fresh store beside the kept copy.
    store().setInt("totalMoney", 5000);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(filesInDir().size(), 2u);
}

// The cases cover text that is no JSON, JSON that is not an object, and input refused for its
// depth or its size. The last argument turns each short name into part of the test's name, so
// these names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, DamagedPrefs,
                         ::testing::Values(DamagedFile{"garbage", "{\"hasMusic\": tr"},
                                           DamagedFile{"empty", ""},
                                           DamagedFile{"array", "[1, 2, 3]"},
                                           DamagedFile{"binary", "\x01\x02\xff\xfe"},
                                           // Writing it again would recurse once per level.
                                           DamagedFile{"nestedTooDeep", "{\"hasMusic\": true, \"deep\": " +
                                                                            std::string(60000, '[') +
                                                                            std::string(60000, ']') + "}"},
                                           DamagedFile{"oneLevelTooDeep", "{\"deep\": " +
                                                                              std::string(gv::PreferenceStore::kMaxDepth + 1, '[') +
                                                                              std::string(gv::PreferenceStore::kMaxDepth + 1, ']') + "}"},
                                           DamagedFile{"tooLarge", "{\"hasMusic\": true, \"note\": \"" +
                                                                       std::string(2 << 20, 'x') + "\"}"}),
                         [](const auto& info) { return std::string(info.param.what); });

// The partner of the oneLevelTooDeep case: kMaxDepth arrays inside the top object still load, and
// one more makes the file count as damaged. A change to how depth is counted shows up in one of
// the two.
TEST_F(Prefs, AValueNestedToTheLimitLoadsAndIsWrittenBack) {
    const std::string nested = std::string(gv::PreferenceStore::kMaxDepth, '[') +
                               std::string(gv::PreferenceStore::kMaxDepth, ']');
    write(path("preferences.json"), "{\"deep\": " + nested + "}");
    store().load();
    EXPECT_TRUE(gv::Log::instance().take().empty());
    EXPECT_EQ(store().all()["deep"].dump(), nested);
    // Changing another value gives the flush something to write, so the deeply nested value has to
    // go through the writer as well.
    store().setInt("totalMoney", 5000);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"preferences.json"});
}

TEST_F(Prefs, UnreadableStoreIsMovedAsideToo) {
    // A folder under the store's name exists but cannot be read as a file.
    std::filesystem::create_directory(path("preferences.json"));
    store().load();
    EXPECT_TRUE(store().all().empty());
    auto names = filesInDir();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("preferences.json.bad-", 0), 0u);
    EXPECT_EQ(gv::Log::instance().take().size(), 1u);
}

TEST_F(Prefs, TwoDamagedFilesInOneSecondAreBothKept) {
    write(path("preferences.json"), "first");
    store().load();
    // The first copy still stands when this one is set aside, so the second needs a name of its
    // own; a rename to the same name would replace the first.
    write(path("preferences.json"), "second");
    store().load();
    auto names = filesInDir();
    ASSERT_EQ(names.size(), 2u);
    // The list is sorted, so this also asks that the later copy's name sorts after the earlier
    // one's.
    EXPECT_EQ(read(path(names[0])) + read(path(names[1])), "firstsecond");
}

TEST_F(Prefs, FailedFlushReportsFalseAndLeavesTheOldFile) {
    store().load();
    store().setInt("totalMoney", 5000);
    ASSERT_TRUE(store().flush());
    const std::string before = read(path("preferences.json"));

    // The temporary file cannot be created where a folder of its name stands.
    std::filesystem::create_directory(path("preferences.json.tmp-" + std::to_string(getpid())));
    // The temporary name ends in the process id, and the test runs in the same process as the
    // store, which is how it can block that name beforehand. The new value 1 stays in memory while
    // the file keeps 5000.
    store().setInt("totalMoney", 1);
    EXPECT_FALSE(store().flush());
    EXPECT_FALSE(store().flushLazily());
    EXPECT_EQ(read(path("preferences.json")), before);
    // Two flushes have failed by now, one plain and one lazy, and together they log a single line.
    EXPECT_EQ(gv::Log::instance().take().size(), 1u) << "said once, not at every write";

    std::filesystem::remove(path("preferences.json.tmp-" + std::to_string(getpid())));
    // With the folder gone the same flush succeeds without the value being set again, because the
    // failed attempts left it in memory. The recovery is logged once too.
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(nlohmann::json::parse(read(path("preferences.json")))["totalMoney"], 1);
    const auto log = gv::Log::instance().take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("written again"), std::string::npos) << log[0];
}

// Something that is not a regular file is moved aside as it is, never opened (a pipe would
// block the open for ever).
TEST_F(Prefs, WhatIsNotARegularFileIsMovedAsideUnopened) {
    // One kind of thing that can stand in the store's place: make puts it there, kept is the file
    // type it must still have after the move, and said is the wording expected in the log.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::filesystem::file_type kept;
        const char* said;
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         std::filesystem::file_type::fifo, "is a pipe"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
         std::filesystem::file_type::directory, "is a folder"},
        {"a link to nothing", [](const std::string& p) { std::filesystem::create_symlink(p + ".gone", p); },
         std::filesystem::file_type::symlink, "is a link to nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so the copy kept by the case before must go first or the
        // count of one name below would fail. For a link, remove_all deletes the link itself.
        for (const std::string& name : filesInDir()) std::filesystem::remove_all(path(name));
        c.make(path("preferences.json"));
        store().load();
        EXPECT_TRUE(store().all().empty());
        const auto names = filesInDir();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("preferences.json.bad-", 0), 0u) << names[0];
        // symlink_status looks at the entry without following it. A plain status would follow the
        // dangling link and report that nothing is there.
        EXPECT_EQ(std::filesystem::symlink_status(path(names[0])).type(), c.kept);
        const auto log = gv::Log::instance().take();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.said), std::string::npos) << log[0];
    }
}

// Temporary files of a write that was cut off (the process killed before its rename) are
// removed at the next start; anything else of a similar name is left alone.
TEST_F(Prefs, TemporariesOfAnInterruptedWriteAreRemovedAtLoad) {
    write(path("preferences.json"), R"({"totalMoney": 5100})");
    write(path("preferences.json.tmp-4242"), R"({"totalMo)");
    write(path("preferences.json.tmp-77"), "");
    std::filesystem::create_directory(path("preferences.json.tmp-9"));
    write(path("preferences.json.bad-1"), "kept");
    // Of the three .tmp- names, the two regular files go, whether they hold half a document or
    // nothing, while the folder .tmp-9 stays. The .bad- copy is not a temporary and stays as well.
    store().load();
    EXPECT_EQ(store().getInt("totalMoney"), 5100);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"preferences.json", "preferences.json.bad-1",
                                                      "preferences.json.tmp-9"}));
}

// A value found damaged by its reader: the file is kept aside, the other values stay, and
// the next write makes a new file.
TEST_F(Prefs, AFileSetAsideByItsReaderKeepsTheOtherValues) {
    const std::string damaged = R"({"hasMusic": false, "totalMoney": "lots"})";
    write(path("preferences.json"), damaged);
    store().load();
    // The file parses, so load accepts it; only the code that wants a number can tell that "lots"
    // is wrong. This call moves the file away but leaves the values in memory.
    store().setAsideDamaged("holds \"totalMoney\" \"lots\"", "the cash comes from elsewhere");
    // With the bad value erased, hasMusic is all that the flush below has to write.
    store().erase("totalMoney");
    EXPECT_FALSE(store().getBool("hasMusic", true));
    const auto log = gv::Log::instance().take();
    ASSERT_EQ(log.size(), 1u);
    // The first argument of setAsideDamaged follows the file name directly, so it has to read as
    // the rest of a sentence.
    EXPECT_NE(log[0].find("preferences.json holds \"totalMoney\" \"lots\"; kept it as preferences.json.bad-"),
              std::string::npos)
        << log[0];
    ASSERT_TRUE(store().flush());
    const auto names = filesInDir();
    ASSERT_EQ(names.size(), 2u);
    // In sorted order preferences.json comes before any longer name that starts with it, so the
    // second entry is the kept copy.
    EXPECT_EQ(read(path(names[1])), damaged);
    EXPECT_EQ(nlohmann::json::parse(read(path("preferences.json"))), (nlohmann::json{{"hasMusic", false}}));
}

// A write that would leave the file as it is does not happen (the file stays the same inode,
// untouched); one that changes anything, or finds the file changed or gone behind the store's
// back, does.
TEST_F(Prefs, AWriteHappensOnlyWhenTheFileWouldChange) {
    // The inode and the modification time in nanoseconds together tell one written file from the
    // next. A missing file gives a pair of zeros, which differs from the identity of any file
    // written later.
    auto identity = [&] {
        struct stat st {};
        if (::stat(path("preferences.json").c_str(), &st) != 0) return std::pair<ino_t, long long>{};
        return std::pair<ino_t, long long>{st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    };
    // change runs between the load and the flush, and written tells whether that flush must
    // replace the file.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool written;
    };
    const Case cases[] = {
        {"nothing set", [] {}, false},
        {"the same values set again", [] { store().setBool("hasMusic", true), store().setInt("totalMoney", 5000); }, false},
        {"the same copy set again", [] { store().setCopy("totalMoney", 5000); }, false},
        {"a setting changed", [] { store().setBool("hasMusic", false); }, true},
        {"a copy changed", [] { store().setCopy("totalMoney", 5100); }, true},
        {"a key erased", [] { store().erase("totalMoney"); }, true},
        {"the file rewritten by another program", [&] { write(path("preferences.json"), R"({"hasMusic": true})"); }, true},
        {"the file removed", [&] { std::filesystem::remove(path("preferences.json")); }, true},
    };
    for (const Case& c : cases) {
        for (bool lazily : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (lazily ? ", lazily" : ""));
            // Each round starts from this same text, whatever the round before left on disk. The
            // case with nothing set expects a flush to leave it untouched.
            write(path("preferences.json"), "{\n\t\"hasMusic\": true,\n\t\"totalMoney\": 5000\n}\n");
            store().load();
            c.change();
            // Taken after the change, so that a rewrite or removal done by the change itself is
            // not mistaken for a write by the store.
            const auto before = identity();  // a new file is a new inode while this one stands
            // Memory decides the outcome: when another program has dropped totalMoney from the
            // file, the flush puts the loaded 5000 back.
            const std::string wanted = store().all().dump();
            ASSERT_TRUE(lazily ? store().flushLazily() : store().flush());
            EXPECT_EQ(identity() != before, c.written);
            EXPECT_EQ(nlohmann::json::parse(read(path("preferences.json"))).dump(), wanted);
        }
    }
    EXPECT_TRUE(gv::Log::instance().take().empty());
}

TEST_F(Prefs, TextThatIsNotUtf8StillFlushes) {
    store().load();
    // The byte 0xff occurs in no valid UTF-8 text, and the JSON library's dump throws on such text
    // by default. The test asks only that the flush succeeds and the key survives a reload, not
    // that the text comes back unchanged.
    store().setString("Time1", "bad \xff byte");
    EXPECT_TRUE(store().flush());
    store().load();
    EXPECT_TRUE(store().all().contains("Time1"));
}

}  // namespace
