#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FileTest_Support.h"

namespace {

using ZipBuiltinTest = FileBuiltinTest;

// Writes an archive of (name, contents) entries with libzip.
void ZipTest_Write(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, contents] : entries) {
        zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Entries with hostile names write nothing outside the destination; the others are extracted,
// each from its own entry even when two names differ only in case.
TEST_F(ZipBuiltinTest, ExtractsOnlyInsideTheDestination) {
    ZipTest_Write(m_folders.Program() + "pack.zip", {
                                                        {"ok.txt", "ok"},
                                                        {"sub/b.txt", "b"},
                                                        {"Same.txt", "upper"},
                                                        {"same.txt", "lower"},
                                                        {"../evil.txt", "x"},
                                                        {"a/../../evil2.txt", "x"},
                                                        {"/tmp/evil3.txt", "x"},
                                                        {"..\\evil4.txt", "x"},
                                                        {"empty.txt", ""},
                                                    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real("zip_unzip", {"pack.zip", "out"}), 9);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("../evil.txt"), std::string::npos);

    EXPECT_EQ(m_folders.ReadSave("out/ok.txt"), "ok");
    EXPECT_EQ(m_folders.ReadSave("out/sub/b.txt"), "b");
    EXPECT_EQ(m_folders.ReadSave("out/Same.txt"), "upper");
    EXPECT_EQ(m_folders.ReadSave("out/same.txt"), "lower");
    EXPECT_FALSE(m_folders.InSave("out/empty.txt"));
    size_t written = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folders.Temp())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("evil"), std::string::npos) << entry.path();
        if (entry.is_regular_file()) ++written;
    }
    EXPECT_EQ(written, 5u);  // the archive and the four good entries
    EXPECT_FALSE(std::filesystem::exists("/tmp/evil3.txt"));
}

TEST_F(ZipBuiltinTest, MissingOrDamagedArchive) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real("zip_unzip", {"missing.zip", "out"}), 0);
    m_folders.WriteSave("broken.zip", "PK\x03\x04 not really");
    EXPECT_EQ(Real("zip_unzip", {"broken.zip", "out"}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Unable to open "), std::string::npos);
    EXPECT_FALSE(m_folders.InSave("out"));
}

}  // namespace
