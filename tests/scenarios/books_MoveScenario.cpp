// The books moved from one store to another through the runner: exported as a file, offered
// on the other store's opening view, taken in only on Replace (by a tap, or by keys), a
// damaged file refused in plain words, and nothing taken in anywhere but the opening view.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Scenario.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const json* labelSaying(const json& dump, const std::string& text) {
    for (const json& n : dump.at("nodes"))
        if (n.at("class") == "Label" && n.at("text") == text) return &n;
    return nullptr;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BooksMove : public ::testing::Test {
protected:
    // Store A: opened on 10 March, opened again on the 11th, its books exported.
    void SetUp() override {
        file = a.dataDir() + ".gvbooks";
        a.play("date 2026-03-10\nlaunch\n");
        const RunResult run = a.play("date 2026-03-11\nlaunch\nexport " + file + "\ndump\n");
        ASSERT_FALSE(run.dumps.empty());
        ASSERT_NE(labelSaying(run.last(), "Books saved as " + file), nullptr) << "the note says where";
    }
    // Store B's opening view, a day later than A's newest, with `file` offered.
    std::string offered(const std::string& which) const {
        return "date 2026-03-20\nlaunch\ntap 400 240\nwait 1.5\nimport " + which + "\nframes 1\ndump\n";
    }
    Scenario a, b;
    std::string file;
};

TEST_F(BooksMove, AFileIsTakenInOnlyOnReplaceAndTheOldBooksAreKept) {
    RunResult run = b.play(offered(file));
    const json* sheet = Scenario::game(run.last(), "RQBooksSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE((*sheet)["confirming"].get<bool>());
    EXPECT_EQ((*sheet)["cash"], 5000);
    EXPECT_EQ((*sheet)["days"], 2);
    EXPECT_EQ((*sheet)["newest"], json::array({2026, 3, 11}));
    const json before = run.last()["db"];

    // Cancel changes nothing.
    const json* cancel = labelSaying(run.last(), "Cancel");
    ASSERT_NE(cancel, nullptr);
    run = b.play(offered(file) + Scenario::tapOn(*cancel) + "frames 2\ndump\n");
    EXPECT_EQ(Scenario::game(run.last(), "RQBooksSheet"), nullptr);
    EXPECT_EQ(run.last()["db"], before);

    // Replace takes the file's books in, today's row rolled in as a launch does.
    const json* replace = labelSaying(run.dumps.front(), "Replace");
    ASSERT_NE(replace, nullptr);
    run = b.play(offered(file) + Scenario::tapOn(*replace) + "frames 2\ndump\n");
    const json& after = run.last();
    EXPECT_EQ(after["scene"], "RQOpeningView");
    EXPECT_EQ(after["db"]["gameInfo"],
              json::parse("[[1, 3, 10, 0, 2026], [2, 3, 11, 0, 2026], [3, 3, 20, 0, 2026]]"));
    bool kept = false;
    for (const auto& e : fs::directory_iterator(b.dataDir()))
        kept = kept || e.path().filename().string().rfind("User.db.before-import-", 0) == 0;
    EXPECT_TRUE(kept) << "the store's own books are kept aside";
    // And they are the books of the next start.
    run = b.play("date 2026-03-20\nlaunch\ndump\n");
    EXPECT_EQ(run.last()["db"]["storeInfo"], json::parse("[[1, 3, 10, 3, 2026]]"));
}

TEST_F(BooksMove, KeysAndAPadReachTheSheetsButtons) {
    // The first key or button shows the ring, on one of the sheet's two buttons (nothing under
    // the sheet is reached); the next presses it.
    for (const char* keys : {"key Tab\nframes 1\ndump\nkey Return\n", "pad a\nframes 1\ndump\npad a\n"}) {
        SCOPED_TRACE(keys);
        Scenario store;
        const RunResult run = store.play(offered(file) + keys + "frames 2\ndump\n");
        ASSERT_EQ(run.dumps.size(), 3u);
        const json* focused = nullptr;
        for (const json& n : run.dumps[1]["nodes"])
            if (n.value("focus", false)) focused = &n;
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ((*focused)["text"], "Replace") << "the first of the sheet's buttons";
        EXPECT_EQ(Scenario::game(run.last(), "RQBooksSheet"), nullptr);
        EXPECT_EQ(run.last()["db"]["gameInfo"].size(), 3u) << "the file's two days and today: replaced";
    }
}

TEST_F(BooksMove, ADamagedFileIsRefusedInPlainWordsAndTouchesNothing) {
    std::string bytes = bytesOf(file);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
    const std::string damaged = b.dataDir() + "-damaged.gvbooks";
    std::ofstream(damaged, std::ios::binary) << bytes;
    const std::string picture = b.dataDir() + "-picture.gvbooks";
    std::ofstream(picture, std::ios::binary) << "\x89PNG\r\n\x1a\n";
    for (const auto& [path, says] : {std::pair{damaged, "This books file is damaged: its checksum does not match"},
                                     std::pair{picture, "This file is not a Grillvane books file"}}) {
        SCOPED_TRACE(path);
        const RunResult first = b.play("date 2026-03-20\nlaunch\ntap 400 240\nwait 1.5\ndump\n");
        const RunResult run = b.play(offered(path));
        const json* sheet = Scenario::game(run.last(), "RQBooksSheet");
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE((*sheet)["confirming"].get<bool>());
        EXPECT_NE((*sheet)["refusal"].get<std::string>().find(says), std::string::npos) << *sheet;
        EXPECT_NE(labelSaying(run.last(), "OK"), nullptr);
        EXPECT_EQ(run.last()["db"], first.last()["db"]);
    }
}

TEST_F(BooksMove, NothingIsTakenInButOnTheOpeningView) {
    // The intro of a first launch is not the opening view: the line cannot be carried out.
    const RunResult run = GrillvaneRun::script("date 2026-03-20\nlaunch\nimport " + file + "\n", b.dataDir());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("line 3: books are taken in on the opening view only"), std::string::npos) << run.err;
    const RunResult missing = GrillvaneRun::script("date 2026-03-20\nlaunch\nimport /no/such.gvbooks\n", b.dataDir());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

}  // namespace
