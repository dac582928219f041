#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Files/Function/Function_Digest.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/IO/IO_GameData.h"
#include "Win32/Win32_Platform.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "engine/Files/IO/IO_TempFolder.h"

namespace {

class DigestBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Digest_RegisterBuiltins();
    }
};

// A game whose data file lies in <temp>/program and whose save folder is <temp>/data/DigestGame.
class DigestFileTest : public DigestBuiltinTest {
protected:
    void SetUp() override {
        DigestBuiltinTest::SetUp();
        std::filesystem::create_directories(m_temp.File("program"));
        std::filesystem::create_directories(m_temp.File("data/DigestGame"));
        setenv("XDG_DATA_HOME", m_temp.File("data").c_str(), 1);
        g_GameData.header.gameName = "DigestGame";
        g_GameData.gameFilePath = m_temp.File("program/data.win");
        Platform_ResetGamePaths();
    }
    void TearDown() override {
        g_GameData.header.gameName.clear();
        g_GameData.gameFilePath.clear();
        Platform_ResetGamePaths();
        unsetenv("XDG_DATA_HOME");
        DigestBuiltinTest::TearDown();
    }
    void WriteProgramFile(const std::string& name, const std::string& text) { m_temp.Write("program/" + name, text); }
    void WriteSaveFile(const std::string& name, const std::string& text) {
        m_temp.Write("data/DigestGame/" + name, text);
    }

    TempFolder m_temp;
};

}  // namespace

TEST(DigestUnits, CodePointsBecomeLowAndHighUnits) {
    struct UnitsCase {
        const char* text;
        std::vector<uint16_t> units;
    };
    const UnitsCase cases[] = {
        {"", {}},
        {"AB", {0x41, 0x42}},
        {"\xC3\xA9", {0xE9}},                       // U+00E9
        {"\xE2\x82\xAC", {0x20AC}},                 // U+20AC
        {"\xF0\x9F\x98\x80", {0xF600, 0x0001}},     // U+1F600: low 16 bits, then the bits above
        {"a\xF0\x9F\x98\x80z", {0x61, 0xF600, 0x0001, 0x7A}},
        {"\xF0\x9F", {0xF000, 0x0001}},             // cut short: the missing bits read as 0
    };
    for (const UnitsCase& c : cases) EXPECT_EQ(UTF8_ToUTF16Units(c.text), c.units) << c.text;
}

// Each builtin digests its input's bytes: UTF-8 bytes, or 16-bit units low byte first.
TEST_F(DigestBuiltinTest, TextDigestsAsLowercaseHex) {
    struct TextCase {
        const char* builtin;
        const char* text;
        const char* digest;
    };
    const TextCase cases[] = {
        {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"md5_string_unicode", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5_string_unicode", "AB", "8027ca4e23ad848f822fe30515edcadb"},              // "A\0B\0"
        {"sha1_string_unicode", "\xF0\x9F\x98\x80", "c7caa935d2910f33488d8a17bd12be06d29cee1c"},  // 00 F6 01 00
    };
    for (const TextCase& c : cases) EXPECT_EQ(Text(c.builtin, {c.text}), c.digest) << c.builtin << " " << c.text;
    // Numbers are digested as their text.
    EXPECT_EQ(Text("md5_string_utf8", {42}), Text("md5_string_utf8", {"42"}));
}

// Save folder first, then the program folder, else the empty text.
TEST_F(DigestFileTest, FilesAreLookedUpInTheSaveFolderFirst) {
    WriteSaveFile("both.txt", "abc");
    WriteProgramFile("both.txt", "message digest");
    WriteProgramFile("program.txt", "message digest");
    WriteSaveFile("empty.txt", "");
    std::filesystem::create_directories(m_temp.File("data/DigestGame/sub"));
    WriteSaveFile("sub/nested.txt", "abc");
    m_temp.Write("outside.txt", "abc");
    const std::string saveFolder = m_temp.File("data/DigestGame/");
    struct FileCase {
        std::string name;
        const char* md5;
        const char* sha1;
    };
    const FileCase cases[] = {
        {"both.txt", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"program.txt", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"empty.txt", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sub/nested.txt", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {saveFolder + "both.txt", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"missing.txt", "", ""},
        {"", "", ""},
        {"sub", "", ""},  // a folder is not a file
        {"../outside.txt", "", ""},
        {"../../outside.txt", "", ""},
        {m_temp.File("outside.txt"), "", ""},
        {saveFolder + "../../outside.txt", "", ""},
    };
    for (const FileCase& c : cases) {
        EXPECT_EQ(Text("md5_file", {c.name}), c.md5) << c.name;
        EXPECT_EQ(Text("sha1_file", {c.name}), c.sha1) << c.name;
    }
}

// Files larger than one read chunk are digested whole.
TEST_F(DigestFileTest, LargeFilesAreDigestedWhole) {
    WriteProgramFile("large.bin", std::string(1000000, 'a'));
    EXPECT_EQ(Text("md5_file", {"large.bin"}), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(Text("sha1_file", {"large.bin"}), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}
