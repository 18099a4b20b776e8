/*
 * Checks how the file service turns a resource name into a path and how it prepares its writable
 * folder. SetUp lays out a generated folder, an override folder and one file outside both, and the
 * texts in those files tell which copy a lookup picked.
 */
#include "ServiceFixture.h"

namespace {

class FilesTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        std::filesystem::create_directories(path("res"));
        std::filesystem::create_directories(path("override"));
        write(path("res/a.png"), "generated");
        write(path("res/b.png"), "generated");
        write(path("override/b.png"), "artist");
        write(path("secret.txt"), "outside");
        files().setResourceDir(path("res"));
        files().setOverrideDir(path("override"));
    }
    void TearDown() override {
        files().setOverrideDir("");
        ServiceFixture::TearDown();
    }
    static gv::Files& files() { return gv::Files::instance(); }
};

TEST_F(FilesTest, OverrideCopyWinsOverTheGeneratedOne) {
    EXPECT_EQ(read(files().fullPathForResource("a.png")), "generated");
    EXPECT_EQ(read(files().fullPathForResource("b.png")), "artist");
    files().setOverrideDir("");
    EXPECT_EQ(read(files().fullPathForResource("b.png")), "generated");
}

TEST_F(FilesTest, NamesThatLeaveTheFoldersOrDoNotExistGiveNothing) {
    // Names count from inside the two folders, so res/a.png finds nothing. Even sub/../a.png,
    // which shortens to the existing a.png, has to be refused.
    for (const char* name : {"", "missing.png", "../secret.txt", "..", "res/a.png", "/etc/passwd", "sub/../a.png"})
        EXPECT_EQ(files().fullPathForResource(name), "") << name;
}

TEST_F(FilesTest, WritableFolderIsCreatedAndEndsWithSlash) {
    files().setWritableDir(path("new/nested"));
    EXPECT_EQ(files().getWritablePath(), path("new/nested") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(path("new/nested")));
    // A path given with its slash must not end in two.
    files().setWritableDir(path("new/nested") + "/");
    EXPECT_EQ(files().getWritablePath(), path("new/nested") + "/");
}

}  // namespace
