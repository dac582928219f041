#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "Files/IO/IO_LoadSave.h"
#include "support/Test_GameFolders.h"

namespace {

TEST(LoadSavePaths, FoldingIsTextual) {
    struct FoldCase {
        const char* name;
        const char* base;
        const char* folded;
    };
    const FoldCase cases[] = {
        {"x", "/a/b", "/a/b/x"},
        {"./x/../y", "/a", "/a/y"},
        {"../../../../x", "/a/b", "/x"},
        {"sub\\x.dat", "/a", "/a/sub/x.dat"},
        {"/abs//p/./q/", "/ignored", "/abs/p/q/"},
        {"..", "/", "/"},
    };
    for (const FoldCase& c : cases) EXPECT_EQ(Path_FoldFull(c.name, c.base), c.folded) << c.name;

    std::string rest;
    EXPECT_TRUE(Path_RestInFolder("/a/save/x", "/a/save/", rest));
    EXPECT_EQ(rest, "x");
    EXPECT_TRUE(Path_RestInFolder("/a/save", "/a/save/", rest));
    EXPECT_EQ(rest, "");
    EXPECT_FALSE(Path_RestInFolder("/a/saves/x", "/a/save/", rest));
    EXPECT_FALSE(Path_RestInFolder("/a/x", "", rest));
}

class LoadSaveTest : public ::testing::Test {
protected:
    std::string Save(const char* name) {
        std::string out;
        Path_ResolveSave(name, out);
        return out;
    }
    std::string Bundle(const char* name) {
        std::string out;
        Path_ResolveBundle(name, out);
        return out;
    }
    TestGameFolders m_folders;
};

// The current directory is the program folder.
TEST_F(LoadSaveTest, NamesResolveIntoBothFolders) {
    const std::string save = m_folders.Save();
    const std::string program = m_folders.Program();
    const std::string outside = m_folders.Temp() + "/data/FilesGameX/f";
    struct ResolveCase {
        std::string name;
        std::string saved;   // "" refused
        std::string bundled;
    };
    const ResolveCase cases[] = {
        {"save", save + "save", program + "save"},
        {"sub/x.dat", save + "sub/x.dat", program + "sub/x.dat"},
        {"a/../b", save + "b", program + "b"},
        {program + "p", save + "p", program + "p"},
        {save + "kept", save + "kept", ""},
        {"../outside", "", ""},
        {"/etc/passwd", "", ""},
        {outside, "", ""},  // shares the save folder's text but not its whole parts
        {std::string(2100, 'n'), "", ""},  // too long: refused, never cut
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        EXPECT_EQ(Save(c.name.c_str()), c.saved);
        EXPECT_EQ(Bundle(c.name.c_str()), c.bundled);
    }
    std::string out = "x";
    EXPECT_EQ(Path_ResolveSave("", out), -1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(Path_ResolveSave(nullptr, out), -1);
    EXPECT_EQ(Path_ResolveBundle(nullptr, out), -1);
}

TEST_F(LoadSaveTest, RefusalsAndRedirectionsAreLogged) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Save("/etc/passwd"), "");
    EXPECT_EQ(Save((m_folders.Save() + "x").c_str()), m_folders.Save() + "x");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Error! not allowing file operation with filename '/etc/passwd'.\n"), std::string::npos);
    EXPECT_EQ(log.find("Warning!"), std::string::npos);

    // A file picked in the save dialog inside the program folder goes to the save folder.
    const std::string picked = m_folders.Program() + "Picked.txt";
    FileWhitelist_Add(FileWhitelistSide::Save, picked.c_str(), false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Save(picked.c_str()), m_folders.Save() + "Picked.txt");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning! Save location - redirected to: '" +
                                                          m_folders.Save() + "Picked.txt'\n"),
              std::string::npos);
}

TEST_F(LoadSaveTest, WhitelistsAndSandbox) {
    const std::string elsewhere = m_folders.Temp() + "/elsewhere";
    FileWhitelist_Add(FileWhitelistSide::Save, elsewhere.c_str(), true);
    FileWhitelist_Add(FileWhitelistSide::Read, (m_folders.Temp() + "/Pick/File.TXT").c_str(), false);
    EXPECT_EQ(Save((elsewhere + "/in/x").c_str()), elsewhere + "/in/x");
    EXPECT_EQ(Save((elsewhere + "more/x").c_str()), "");  // whole parts only
    EXPECT_EQ(Bundle((m_folders.Temp() + "/pick/file.txt").c_str()), m_folders.Temp() + "/pick/file.txt");
    EXPECT_EQ(Bundle((m_folders.Temp() + "/pick/file.txt2").c_str()), "");
    EXPECT_TRUE(FileWhitelist_HasFolderOf(FileWhitelistSide::Save, (elsewhere + "/a").c_str()));
    EXPECT_FALSE(FileWhitelist_HasFolderOf(FileWhitelistSide::Read, (m_folders.Temp() + "/Pick/File.TXT").c_str()));

    // A folder the game asks to write into is whitelisted only inside the save folder.
    EXPECT_FALSE(FileWhitelist_AddSaveFolderEntry("/var"));
    EXPECT_EQ(Save("/var/x"), "");
    EXPECT_TRUE(FileWhitelist_AddSaveFolderEntry((m_folders.Save() + "group").c_str()));

    // A game relaunched from a parent application may write in that application's folder.
    const std::string parent = m_folders.Temp() + "/parent/";
    LoadSave_SetParentAppFolder(parent);
    EXPECT_EQ(Save((parent + "p.txt").c_str()), parent + "p.txt");
    EXPECT_EQ(Bundle((parent + "p.txt").c_str()), "");

    g_GameOptions.flags |= kOptionFilesOutsideSandbox;
    EXPECT_EQ(Save("/var/x"), "/var/x");
    EXPECT_EQ(Bundle("/var/x"), "/var/x");
}

TEST_F(LoadSaveTest, WholeFiles) {
    EXPECT_TRUE(File_WriteToSave("sub/deeper/x.dat", "abc", 3));
    EXPECT_EQ(m_folders.ReadSave("sub/deeper/x.dat"), "abc");
    EXPECT_TRUE(File_ExistsInSave("sub/deeper/x.dat"));
    EXPECT_FALSE(File_ExistsInBundle("sub/deeper/x.dat"));
    EXPECT_FALSE(File_WriteToSave("/etc/never", "x", 1));

    EXPECT_TRUE(File_WriteToSave("empty", "", 0));
    std::string bytes = "untouched";
    EXPECT_TRUE(File_ReadFromSave("empty", bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(File_ReadFromSave("missing", bytes));
    EXPECT_FALSE(File_ReadFromSave("sub", bytes));  // a folder is no file

    m_folders.WriteProgram("shipped", "P");
    EXPECT_EQ(File_FindSaveThenBundle("shipped"), m_folders.Program() + "shipped");
    m_folders.WriteSave("shipped", "S");
    EXPECT_EQ(File_FindSaveThenBundle("shipped"), m_folders.Save() + "shipped");
    EXPECT_EQ(File_FindSaveThenBundle("nowhere"), "");

    EXPECT_TRUE(File_DeleteInSave("shipped"));
    EXPECT_FALSE(File_DeleteInSave("shipped"));
    EXPECT_TRUE(std::filesystem::exists(m_folders.Program() + "shipped"));
}

// A write that fails part-way (here: the file-size limit) keeps the old file and leaves no
// temporary file behind.
TEST_F(LoadSaveTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(File_WriteToSave("keep.dat", "old", 3));
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string large(4096, 'n');
    const bool wrote = File_WriteToSave("keep.dat", large.data(), large.size());
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, handler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(m_folders.ReadSave("keep.dat"), "old");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folders.Save())) ++entries;
    EXPECT_EQ(entries, 1u);
}

}  // namespace
