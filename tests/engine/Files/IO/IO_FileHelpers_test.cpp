#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Files/IO/IO_FileHelpers.h"
#include "IO_TempFolder.h"

namespace {

TEST(FileHelpers, PathTexts) {
    EXPECT_EQ(Path_GetExtension("/a.b/file.tar.gz"), ".gz");
    EXPECT_EQ(Path_GetExtension("/a/file"), "");
    EXPECT_EQ(Path_GetFileName("C:\\games\\data.win"), "data.win");
    EXPECT_EQ(Path_GetFileName("/games/data.win"), "data.win");
    EXPECT_EQ(Path_GetFileName("data.win"), "data.win");
    EXPECT_EQ(Path_GetFileName("/games/"), "");
    EXPECT_EQ(Path_GetDrive("C:\\games"), "C:");
    EXPECT_EQ(Path_GetDrive("/games"), "");
    std::string path = "/games//";
    Path_StripTrailingBackslash(path);
    EXPECT_EQ(path, "/games/");
    path = "C:\\games\\";
    Path_StripTrailingBackslash(path);
    EXPECT_EQ(path, "C:\\games");
}

TEST(FileHelpers, FoldersAndFiles) {
    TempFolder folder;
    const std::string deep = folder.File("a/b/c/");
    EXPECT_FALSE(Platform_CreateDirectoryTree(""));
    EXPECT_TRUE(Platform_CreateDirectoryTree(deep.c_str()));
    EXPECT_TRUE(Platform_DirectoryExists(folder.File("a/b/c").c_str()));
    EXPECT_TRUE(Platform_CreateDirectoryTree(deep.c_str()));  // already there
    EXPECT_TRUE(Platform_CreateDirectoryTree("relative-without-parent"));
    EXPECT_FALSE(Platform_DirectoryExists("relative-without-parent"));
    EXPECT_FALSE(Platform_CreateDirectory(folder.File("a").c_str()));

    folder.Write("a/file.txt", "x");
    EXPECT_TRUE(File_Exists(folder.File("a/file.txt").c_str()));
    EXPECT_FALSE(File_Exists(folder.File("a").c_str()));
    EXPECT_FALSE(File_Exists("/dev/null"));
    ASSERT_EQ(mkfifo(folder.File("a/fifo").c_str(), 0600), 0);
    EXPECT_FALSE(File_Exists(folder.File("a/fifo").c_str()));
    EXPECT_FALSE(File_Exists(folder.File("none").c_str()));
    EXPECT_FALSE(Platform_DirectoryExists(folder.File("a/file.txt").c_str()));
    EXPECT_FALSE(Platform_GetCurrentDir().empty());
}

TEST(FileHelpers, DeleteTreeClearsReadOnlyAndDoesNotFollowLinks) {
    TempFolder folder, outside;
    ASSERT_TRUE(Platform_CreateDirectoryTree(folder.File("tree/sub").c_str()));
    folder.Write("tree/sub/locked.txt", "x");
    ASSERT_EQ(chmod(folder.File("tree/sub/locked.txt").c_str(), 0444), 0);
    outside.Write("keep.txt", "y");
    ASSERT_EQ(symlink(outside.Path().c_str(), folder.File("tree/link").c_str()), 0);

    EXPECT_TRUE(Dir_DeleteTree(folder.File("tree").c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.File("tree")));
    EXPECT_TRUE(File_Exists(outside.File("keep.txt").c_str()));
    EXPECT_FALSE(Dir_DeleteTree(folder.File("tree").c_str()));
}

TEST(FileHelpers, TemporaryFolder) {
    setenv("temp", "/from/temp", 1);
    setenv("tmp", "/from/tmp", 1);
    Platform_InitTempDir();
    EXPECT_EQ(Platform_GetTempDir(), "/from/temp");
    unsetenv("temp");
    Platform_InitTempDir();
    EXPECT_EQ(Platform_GetTempDir(), "/from/tmp");
    setenv("tmp", std::string(300, 'x').c_str(), 1);  // too long
    setenv("TMPDIR", "/from/tmpdir", 1);
    Platform_InitTempDir();
    EXPECT_EQ(Platform_GetTempDir(), "/from/tmpdir");
    unsetenv("tmp");
    unsetenv("TMPDIR");
    Platform_InitTempDir();
    EXPECT_EQ(Platform_GetTempDir(), "/tmp");
}

}  // namespace
