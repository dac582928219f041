#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileTest_Support.h"

namespace {

using FileHandleTest = FileBuiltinTest;

TEST_F(FileHandleTest, TextWritesUseCarriageReturnLineFeed) {
    struct WriteCase {
        const char* builtin;
        Arg value;
        std::string bytes;
    };
    const WriteCase cases[] = {
        {"file_text_write_string", "a\nb", "a\r\nb"},
        {"file_text_write_string", "a\r\nb", "a\r\nb"},
        {"file_text_write_string", "\n\n", "\r\n\r\n"},
        {"file_text_write_real", 1.5, "1.5 "},
        {"file_text_writeln", 0, "\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        const int file = Handle("file_text_open_write", {"out/w.txt"});
        ASSERT_EQ(file, 1);
        if (std::string(c.builtin) == "file_text_writeln") {
            Call(c.builtin, {file});
        } else {
            Call(c.builtin, {file, c.value});
        }
        EXPECT_FALSE(m_folders.InSave("out/w.txt"));  // nothing before the close
        Call("file_text_close", {file});
        EXPECT_EQ(m_folders.ReadSave("out/w.txt"), c.bytes);
        std::filesystem::remove(m_folders.Save() + "out/w.txt");
    }
}

TEST_F(FileHandleTest, TextReadsLinesAndNumbers) {
    m_folders.WriteProgram("lines.txt", "\xEF\xBB\xBF" "a\r\nb");
    int file = Handle("file_text_open_read", {"lines.txt"});
    EXPECT_EQ(Text("file_text_read_string", {file}), "a");
    EXPECT_EQ(Real("file_text_eoln", {file}), 1);
    EXPECT_EQ(Text("file_text_readln", {file}), "\r\n");
    EXPECT_EQ(Text("file_text_readln", {file}), "b");
    EXPECT_EQ(Text("file_text_readln", {file}), "");
    EXPECT_EQ(Real("file_text_eof", {file}), 1);
    Call("file_text_close", {file});

    file = Handle("file_text_open_from_string", {"a\r\nb"});
    EXPECT_EQ(Text("file_text_readln", {file}), "a\r\n");
    Call("file_text_close", {file});

    file = Handle("file_text_open_from_string", {"  -12.5e1x 3. .5 e1"});
    EXPECT_EQ(Real("file_text_read_real", {file}), -125);
    EXPECT_EQ(Text("file_text_read_string", {file}), "x 3. .5 e1");
    Call("file_text_close", {file});
    file = Handle("file_text_open_from_string", {"3. .5 e1"});
    EXPECT_EQ(Real("file_text_read_real", {file}), 3);
    EXPECT_EQ(Real("file_text_read_real", {file}), 0.5);
    EXPECT_EQ(Real("file_text_read_real", {file}), 0);
    EXPECT_EQ(Text("file_text_read_string", {file}), "e1");
}

TEST_F(FileHandleTest, OpenFailuresAndMisuse) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real("file_text_open_read", {"missing.txt"}), -1);
    EXPECT_EQ(Real("file_text_open_write", {"/etc/x.txt"}), -1);
    EXPECT_EQ(Real("file_text_open_from_string", {5}), -1);
    EXPECT_EQ(Real("file_bin_open", {"missing.bin", 0}), -1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("ERROR!!! :: Failed to open file: missing.txt\n"), std::string::npos);
    EXPECT_NE(log.find("ERROR!!! :: wrong type for filename\n"), std::string::npos);
    EXPECT_NE(log.find("Error opening binary file missing.bin\n"), std::string::npos);

    const int writer = Handle("file_text_open_write", {"w.txt"});
    EXPECT_EQ(Error("file_text_readln", {writer}), "File is not opened for reading.");
    EXPECT_EQ(Error("file_text_write_string", {0, "x"}), "File not opened for writing.");
    EXPECT_EQ(Error("file_text_close", {32}), "Trying to close text file that has not been opened.");
    EXPECT_EQ(Error("file_text_close", {30}), "");
    EXPECT_EQ(Error("file_bin_close", {1}), "Trying to close unopened file.");
    EXPECT_EQ(Error("file_bin_rewrite", {1}), "Trying to rewrite unopened file.");
    EXPECT_EQ(Error("file_bin_size", {40}), "File is not opened.");
}

TEST_F(FileHandleTest, ThirtyTwoHandlesOfEachKindAreTooMany) {
    for (int i = 1; i < 32; ++i) EXPECT_EQ(Handle("file_text_open_from_string", {"x"}), i);
    EXPECT_EQ(Error("file_text_open_write", {"w.txt"}), "Cannot open another file (maximum exceeded).");
    Call("file_text_close", {5});
    EXPECT_EQ(Handle("file_text_open_from_string", {"x"}), 5);  // the lowest free handle

    for (int i = 1; i < 32; ++i) EXPECT_EQ(Handle("file_bin_open", {"b.bin", 1}), i);
    EXPECT_EQ(Error("file_bin_open", {"b.bin", 1}), "Cannot open another file (maximum exceeded).");
}

TEST_F(FileHandleTest, AppendCopiesTheShippedFileIntoTheSaveFolder) {
    m_folders.WriteProgram("log.txt", "old\r\n");
    const int file = Handle("file_text_open_append", {"log.txt"});
    Call("file_text_write_string", {file, "new"});
    Call("file_text_close", {file});
    EXPECT_EQ(m_folders.ReadSave("log.txt"), "old\r\nnew");
    EXPECT_EQ(Test_ReadFile(m_folders.Program() + "log.txt"), "old\r\n");
}

TEST_F(FileHandleTest, BinaryModes) {
    m_folders.WriteSave("b.bin", "xyz");
    int file = Handle("file_bin_open", {"b.bin", 1});  // write: starts empty
    EXPECT_EQ(Real("file_bin_size", {file}), 0);
    EXPECT_EQ(Error("file_bin_read_byte", {file}), "Error reading byte.");
    Call("file_bin_write_byte", {file, 0x141});
    Call("file_bin_write_byte", {file, 66});
    Call("file_bin_close", {file});
    EXPECT_EQ(m_folders.ReadSave("b.bin"), "AB");

    file = Handle("file_bin_open", {"b.bin", 2});  // read and write: keeps the bytes
    EXPECT_EQ(Real("file_bin_read_byte", {file}), 'A');
    Call("file_bin_seek", {file, 2});
    Call("file_bin_write_byte", {file, 'C'});
    EXPECT_EQ(Real("file_bin_position", {file}), 3);
    EXPECT_EQ(Real("file_bin_size", {file}), 3);
    EXPECT_EQ(Error("file_bin_read_byte", {file}), "Error reading byte.");  // at the end
    Call("file_bin_rewrite", {file});
    Call("file_bin_write_byte", {file, 'Z'});
    Call("file_bin_close", {file});
    EXPECT_EQ(m_folders.ReadSave("b.bin"), "Z");

    file = Handle("file_bin_open", {"b.bin", 0});  // read: writes are ignored
    Call("file_bin_write_byte", {file, 'Q'});
    Call("file_bin_close", {file});
    EXPECT_EQ(m_folders.ReadSave("b.bin"), "Z");

    // A shipped file opened for reading and writing is written back into the save folder.
    m_folders.WriteProgram("shipped.bin", "S");
    file = Handle("file_bin_open", {"shipped.bin", 2});
    Call("file_bin_seek", {file, 1});
    Call("file_bin_write_byte", {file, 'T'});
    Call("file_bin_close", {file});
    EXPECT_EQ(m_folders.ReadSave("shipped.bin"), "ST");
    EXPECT_EQ(Test_ReadFile(m_folders.Program() + "shipped.bin"), "S");
}

// Files still open for writing at game end are written back; read handles change nothing.
TEST_F(FileHandleTest, GameEndWritesOpenFilesBack) {
    const int text = Handle("file_text_open_write", {"t.txt"});
    Call("file_text_write_string", {text, "kept"});
    const int binary = Handle("file_bin_open", {"b.bin", 1});
    Call("file_bin_write_byte", {binary, 'b'});
    Handle("file_text_open_from_string", {"r"});
    EXPECT_FALSE(m_folders.InSave("t.txt"));
    File_CloseAllHandles();
    EXPECT_EQ(m_folders.ReadSave("t.txt"), "kept");
    EXPECT_EQ(m_folders.ReadSave("b.bin"), "b");
    EXPECT_EQ(Handle("file_text_open_from_string", {"r"}), 1);
}

}  // namespace
