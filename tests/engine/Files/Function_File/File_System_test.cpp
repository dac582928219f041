#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "FileTest_Support.h"

namespace {

using FileSystemTest = FileBuiltinTest;

// The group's order fixes the builtin indices game code calls by.
TEST(FileRegistry, SixtyFourBuiltinsInOrder) {
    const std::string expected =
        "file_bin_open 2 file_bin_rewrite 1 file_bin_close 1 file_bin_position 1 file_bin_size 1 "
        "file_bin_seek 2 file_bin_read_byte 1 file_bin_write_byte 2 file_text_open_from_string 1 "
        "file_text_open_read 1 file_text_open_write 1 file_text_open_append 1 file_text_close 1 "
        "file_text_read_string 1 file_text_read_real 1 file_text_readln 1 file_text_eof 1 file_text_eoln 1 "
        "file_text_write_string 2 file_text_write_real 2 file_text_writeln 1 file_exists 1 file_delete 1 "
        "file_rename 2 file_copy 2 directory_exists 1 directory_create 1 directory_destroy 1 file_find_first 2 "
        "file_find_next 0 file_find_close 0 file_attributes 2 filename_name 1 filename_path 1 filename_dir 1 "
        "filename_drive 1 filename_ext 1 filename_change_ext 2 parameter_count 0 parameter_string 1 "
        "environment_get_variable 1 ini_open_from_string 1 ini_open 1 ini_close 0 ini_read_string 3 "
        "ini_read_real 3 ini_write_string 3 ini_write_real 3 ini_key_exists 2 ini_section_exists 1 "
        "ini_key_delete 2 ini_section_delete 1 http_post_string 2 http_get 1 http_get_file 2 http_request 4 "
        "http_get_request_crossorigin 0 http_set_request_crossorigin 1 json_encode 1 json_decode 1 "
        "json_stringify 1 json_parse 1 zip_unzip 2 load_csv 1";
    Function_FreeTable();
    File_RegisterBuiltins();
    std::ostringstream registered;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t count = 0;
        ASSERT_TRUE(Function_GetEntry(i, &entry, &routine, &count));
        registered << (i > 0 ? " " : "") << entry->name << " " << count;
    }
    EXPECT_EQ(registered.str(), expected);
    Function_FreeTable();
}

TEST_F(FileSystemTest, HttpBuiltinsAreNotAvailableYet) {
    EXPECT_EQ(Error("http_get", {"http://example.invalid/"}), "http_get() - not available in this build");
}

TEST_F(FileSystemTest, ExistsDeleteRenameCopy) {
    m_folders.WriteProgram("shipped.txt", "P");
    EXPECT_EQ(Real("file_exists", {"shipped.txt"}), 1);
    EXPECT_EQ(Real("file_delete", {"shipped.txt"}), 0);
    EXPECT_TRUE(std::filesystem::exists(m_folders.Program() + "shipped.txt"));
    EXPECT_EQ(RValue_KindOf(&Call("file_rename", {"shipped.txt", "moved.txt"})), KIND_UNDEFINED);
    EXPECT_FALSE(m_folders.InSave("moved.txt"));

    EXPECT_EQ(Real("file_copy", {"shipped.txt", "copies/c.txt"}), 0);
    EXPECT_EQ(m_folders.ReadSave("copies/c.txt"), "P");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real("file_copy", {"missing.txt", "x.txt"}), -1);
    EXPECT_EQ(Real("file_copy", {"shipped.txt", "/etc/x.txt"}), -1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Unable to open source file missing.txt\n"), std::string::npos);
    EXPECT_NE(log.find("Unable to open destination file /etc/x.txt\n"), std::string::npos);

    m_folders.WriteSave("other.txt", "O");
    EXPECT_EQ(Real("file_rename", {"copies/c.txt", "other.txt"}), 0);  // never replaces a file
    EXPECT_EQ(m_folders.ReadSave("other.txt"), "O");
    EXPECT_EQ(Real("file_rename", {"copies/c.txt", "renamed.txt"}), 1);
    EXPECT_EQ(m_folders.ReadSave("renamed.txt"), "P");
    EXPECT_EQ(Real("file_delete", {"renamed.txt"}), 1);
    EXPECT_FALSE(m_folders.InSave("renamed.txt"));
}

TEST_F(FileSystemTest, Folders) {
    EXPECT_EQ(Real("directory_create", {"a/b"}), 1);
    EXPECT_TRUE(std::filesystem::is_directory(m_folders.Save() + "a/b"));
    EXPECT_EQ(Real("directory_exists", {"a/b"}), 1);
    std::filesystem::create_directories(m_folders.Program() + "shipped_dir");
    EXPECT_EQ(Real("directory_exists", {"shipped_dir"}), 1);
    EXPECT_EQ(Real("directory_exists", {"nowhere"}), 0);
    m_folders.WriteSave("a/b/f.txt", "x");
    Call("directory_destroy", {"a"});
    EXPECT_FALSE(m_folders.InSave("a"));
    EXPECT_EQ(Real("directory_create", {"/etc/never"}), 0);
}

TEST_F(FileSystemTest, FindAndAttributes) {
    m_folders.WriteSave("s1.dat", "");
    m_folders.WriteSave("s2.dat", "");
    m_folders.WriteSave(".hidden.dat", "");
    m_folders.WriteSave("other.txt", "");
    std::filesystem::create_directories(m_folders.Save() + "dir.dat");
    m_folders.WriteProgram("p1.dat", "");

    const auto found = [&](const char* mask, int attributes) {
        std::set<std::string> names;
        for (std::string name = Text("file_find_first", {mask, attributes}); !name.empty();
             name = Text("file_find_next", {})) {
            names.insert(name);
        }
        EXPECT_EQ(Text("file_find_next", {}), "");
        Call("file_find_close", {});
        return names;
    };
    using Names = std::set<std::string>;
    EXPECT_EQ(found("*.dat", 0), (Names{"s1.dat", "s2.dat", ".hidden.dat", "p1.dat"}));
    EXPECT_EQ(found("s?.dat", 0), (Names{"s1.dat", "s2.dat"}));
    EXPECT_EQ(found("*.dat", 2), (Names{".hidden.dat"}));
    EXPECT_EQ(found("*", 16),
              (Names{".", "..", "s1.dat", "s2.dat", ".hidden.dat", "other.txt", "dir.dat", "p1.dat"}));
    EXPECT_EQ(found("*.none", 0), Names{});
    EXPECT_EQ(Text("file_find_next", {}), "");

    EXPECT_EQ(Real("file_attributes", {".hidden.dat", 0}), 2);
    EXPECT_EQ(Real("file_attributes", {"s1.dat", 0}), 0);
    EXPECT_EQ(Real("file_attributes", {"missing", 0}), 0);
}

TEST_F(FileSystemTest, PathTexts) {
    struct ChangeCase {
        const char* path;
        const char* extension;
        const char* result;
    };
    const ChangeCase changes[] = {
        {"a.png", ".txt", "a.txt"}, {"a.png", "txt", "atxt"}, {"a", "txt", "a.txt"},
        {"a", ".txt", "a.txt"},     {"a", "", "a"},
    };
    for (const ChangeCase& c : changes) EXPECT_EQ(Text("filename_change_ext", {c.path, c.extension}), c.result);
    EXPECT_EQ(Text("filename_ext", {"archive.tar.gz"}), ".gz");
    EXPECT_EQ(Text("filename_ext", {"my.dir/file"}), ".dir/file");
    EXPECT_EQ(Text("filename_name", {"a/b\\c.txt"}), "c.txt");
    EXPECT_EQ(Text("filename_drive", {"C:\\x"}), "C:");
    EXPECT_EQ(Text("filename_path", {"a/b/c.txt"}), "a/b/");
    EXPECT_EQ(Text("filename_dir", {"a/b/c.txt"}), "a/b");

    m_folders.WriteSave("saved.txt", "");
    EXPECT_EQ(Text("filename_path", {"saved.txt"}), m_folders.Save());
    EXPECT_EQ(Text("filename_dir", {"saved.txt"}), m_folders.Save().substr(0, m_folders.Save().size() - 1));
    EXPECT_EQ(Text("filename_path", {"nowhere.txt"}), "");
    EXPECT_EQ(Error("filename_path", {Undefined()}), "null string passed to filename_path");
    EXPECT_EQ(Error("filename_dir", {Undefined()}), "null string passed to filename_dir");
}

TEST_F(FileSystemTest, EnvironmentAndParameters) {
    setenv("QK_FILES_TEST_VARIABLE", "value", 1);
    EXPECT_EQ(Text("environment_get_variable", {"QK_FILES_TEST_VARIABLE"}), "value");
    unsetenv("QK_FILES_TEST_VARIABLE");
    EXPECT_EQ(Text("environment_get_variable", {"QK_FILES_TEST_VARIABLE"}), "");
    EXPECT_EQ(Text("parameter_string", {-1}), "");
    EXPECT_EQ(Text("parameter_string", {Real("parameter_count", {})}), "");
}

}  // namespace
