#include <gtest/gtest.h>

#include <string>

#include "Files/Base/Base_IniFile.h"
#include "FileTest_Support.h"

namespace {

using IniBuiltinTest = FileBuiltinTest;

TEST_F(IniBuiltinTest, ReadsFromTheProgramFolderAndWritesNewestFirst) {
    m_folders.WriteProgram("settings.ini", "[a]\nx = 1\ny=\"q;r\"\n[b]\nz=2 ; note\n");
    Call("ini_open", {"settings.ini"});
    EXPECT_EQ(Real("ini_read_real", {"a", "x", 9}), 1);
    EXPECT_EQ(Text("ini_read_string", {"a", "y", ""}), "q;r");
    EXPECT_EQ(Text("ini_read_string", {"b", "z", ""}), "2");
    EXPECT_EQ(Text("ini_read_string", {"b", "missing", 5}), "5");
    EXPECT_EQ(Real("ini_read_real", {"c", "x", 7}), 7);
    EXPECT_EQ(Real("ini_key_exists", {"a", "y"}), 1);
    EXPECT_EQ(Real("ini_section_exists", {"c"}), 0);

    Call("ini_write_string", {"c", "w", "v"});
    Call("ini_key_delete", {"a", "x"});
    Call("ini_section_delete", {"b"});
    const std::string expected = "[c]\r\nw=\"v\"\r\n[a]\r\ny=\"q;r\"\r\n";
    EXPECT_EQ(Text("ini_close", {}), expected);
    EXPECT_EQ(m_folders.ReadSave("settings.ini"), expected);
    EXPECT_EQ(Test_ReadFile(m_folders.Program() + "settings.ini").substr(0, 3), "[a]");

    // Unchanged: closing writes nothing.
    std::filesystem::remove(m_folders.Save() + "settings.ini");
    Call("ini_open", {"settings.ini"});
    EXPECT_EQ(Text("ini_close", {}).substr(0, 5), "[b]\r\n");
    EXPECT_FALSE(m_folders.InSave("settings.ini"));
}

TEST_F(IniBuiltinTest, NewFileFlushAndQuotes) {
    Call("ini_open", {"cfg/new.ini"});
    Call("ini_write_real", {"s", "r", 2.5});
    Call("ini_write_string", {"SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"});
    EXPECT_EQ(m_folders.ReadSave("cfg/new.ini"), "[s]\r\nr=\"2.500000\"\r\n");
    EXPECT_EQ(Real("ini_section_exists", {"SYSTEM_COMMAND"}), 0);

    // A value holding a double quote is written between apostrophes and reads back whole.
    Call("ini_write_string", {"s", "q", "say \"hi\""});
    Call("ini_open", {""});  // an empty name keeps the open file
    EXPECT_EQ(Text("ini_read_string", {"s", "q", ""}), "say \"hi\"");
    const std::string text = Text("ini_close", {});
    EXPECT_NE(text.find("q='say \"hi\"'\r\n"), std::string::npos);
    Call("ini_open_from_string", {text});
    EXPECT_EQ(Text("ini_read_string", {"s", "q", ""}), "say \"hi\"");
    EXPECT_EQ(Real("ini_read_real", {"s", "r", 0}), 2.5);
}

TEST_F(IniBuiltinTest, NoOpenFile) {
    EXPECT_EQ(Text("ini_close", {}), "");
    EXPECT_EQ(Error("ini_read_string", {"a", "b", ""}), "Trying to read from undefined INI file");
    EXPECT_EQ(Error("ini_section_exists", {"a"}), "Trying to read from undefined INI file");
    EXPECT_EQ(Error("ini_write_real", {"a", "b", 1}), "Trying to write to undefined INI file");
    EXPECT_EQ(Error("ini_key_delete", {"a", "b"}), "Trying to change undefined INI file");
}

// A string INI has no file: nothing is ever written.
TEST_F(IniBuiltinTest, StringIniWritesNothing) {
    Call("ini_open_from_string", {"[a]\nk=v\n"});
    Call("ini_write_string", {"a", "k", "w"});
    EXPECT_EQ(Text("ini_close", {}), "[a]\r\nk=\"w\"\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(m_folders.Save()));
}

}  // namespace
