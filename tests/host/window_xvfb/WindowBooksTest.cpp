// Export and Import in the real window under Xvfb: the books kept as a file in the documents
// folder, and the newest books file there offered on the opening view and taken in on Replace
// (xdotool cannot drop a file on a window; a drop takes the same way in).
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "GrillvaneRun.h"
#include "WindowTest.h"

namespace windowtest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::size_t booksFilesIn(const std::string& folder) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".gvbooks";
    return n;
}

TEST_F(WindowTest, ImportTakesTheNewestBooksFileOfTheDocumentsFolderAndExportKeepsOneThere) {
    const std::string docs = dir_ + "/docs", config = dir_ + "/config";
    fs::create_directories(config);
    // For this test's game alone: the other tests of the program find the folders as before.
    struct Unset {
        ~Unset() {
            ::unsetenv("XDG_CONFIG_HOME");
            ::unsetenv("XDG_DOCUMENTS_DIR");
        }
    } unset;
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);  // no user-dirs.dirs: the variable names the folder
    ::setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    // Another store's books as a file in the documents folder, opened on 20 February; an older
    // file of this store's own beside it is not the newest.
    const std::string theirs = dir_ + "/theirs", ours = dir_ + "/ours";
    fs::create_directories(docs);
    ASSERT_EQ(GrillvaneRun::script("date 2026-03-01\nlaunch\nexport " + docs + "/Grillvane-books-20260301-120000.gvbooks\n",
                                   ours).exitCode, 0);
    fs::last_write_time(docs + "/Grillvane-books-20260301-120000.gvbooks", fs::file_time_type::clock::now() - 1h);
    ASSERT_EQ(GrillvaneRun::script("date 2026-02-20\nlaunch\nexport " + docs + "/Grillvane-books-20260220-120000.gvbooks\n",
                                   theirs).exitCode, 0);

    const std::string window = openWindow(800, 480, "ours");
    ASSERT_FALSE(window.empty()) << (game_ ? game_->err() : "");
    click(window, 405, 480 - 26);  // Import
    ASSERT_TRUE(waitForText(*game_, "Grillvane-books-20260220-120000.gvbooks holds books with the cash 5000", 10000ms))
        << game_->err();
    click(window, 300, 480 - 135);  // Replace
    ASSERT_TRUE(waitForText(*game_, "Books taken in from Grillvane-books-20260220-120000.gvbooks", 10000ms))
        << game_->err();
    click(window, 265, 480 - 26);  // Export
    ASSERT_TRUE(waitForText(*game_, "Books saved as " + docs + "/Grillvane-books-", 10000ms)) << game_->err();
    closeWindow(window);
    EXPECT_EQ(booksFilesIn(docs), 3u);

    const RunResult after = GrillvaneRun::script("date 2026-03-02\nlaunch\ndump\n", ours);
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.last()["db"]["storeInfo"][0][1], 2) << "the file's store, opened in February";
    bool kept = false;
    for (const auto& e : fs::directory_iterator(ours)) kept = kept || e.path().filename().string().rfind("User.db.before-import-", 0) == 0;
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace windowtest
