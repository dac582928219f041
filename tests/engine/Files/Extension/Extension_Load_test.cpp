// Extension packages written by the data-file writer, loaded back and prepared against the test
// library; damaged chunks are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/IO/IO_GameFile.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Extension/Extension_TestLibrary.h"
#include "tools/datafile/DataFile.h"

namespace {

class ExtensionLoadTest : public ::testing::Test {
protected:
    void SetUp() override { m_folders.PlaceLibrary("program/extcall.so"); }
    void TearDown() override { Extension_FreeAll(); }

    // Builds a data file with these packages and loads its EXTN chunk.
    bool Load(const std::vector<datafile::ExtensionPackageDesc>& packages) {
        datafile::GameDataDescription description;
        description.extensions = packages;
        m_file = datafile::DataFile_Build(description);
        return LoadBuilt();
    }
    bool LoadBuilt() {
        const auto location = datafile::DataFile_FindChunk(m_file, "EXTN");
        EXPECT_TRUE(location.has_value());
        GameFileImage image(m_file.data(), static_cast<uint32_t>(m_file.size()));
        GameChunk chunk;
        chunk.tag = GameFile_Tag("EXTN");
        chunk.offset = location->offset;
        chunk.size = location->size;
        return Extension_Load(image, chunk);
    }
    static double CallById(int32_t id, std::vector<RValue> args) {
        RValue result = Number(-5);
        Extension_CallById(FUNCTION_ID_EXTENSION_BASE + id, static_cast<int32_t>(args.size()), args.data(), &result);
        return RValue_KindOf(&result) == KIND_NUMBER ? result.real : -99.0;
    }

    static datafile::ExtensionFunctionDesc AddFunction(int32_t id, const char* name = "ext_add") {
        return {name, id, 1, 2, "extcall_add", {2, 2}, std::nullopt};
    }

    ExtensionTestFolders m_folders;
    std::vector<uint8_t> m_file;
};

TEST_F(ExtensionLoadTest, PackagesLoadBackAndCallTheirLibraryById) {
    datafile::ExtensionFunctionDesc many{"ext_many", 9, 1, 2, "extcall_sum16", std::vector<int32_t>(18, 2), std::nullopt};
    many.argumentTypes[16] = 1;  // beyond the kept 16: ignored
    const std::vector<datafile::ExtensionPackageDesc> packages = {
        {true, "", {}, {}, {}},
        {false,
         "Maths",
         "second",
         {},
         {{false, "extcall.so", "ext_final", "ext_init", 1, {AddFunction(3), AddFunction(7, "ext_same"), many}}}},
        {false, "VantorGames", {}, {}, {{false, "extcall.so", {}, {}, 1, {AddFunction(11, "ext_maker")}}}},
    };
    ASSERT_TRUE(Load(packages));
    ASSERT_EQ(Extension_PackageCount(), 3);
    EXPECT_EQ(Extension_GetPackage(0), nullptr);
    const CExtensionPackage* maths = Extension_GetPackage(1);
    ASSERT_NE(maths, nullptr);
    EXPECT_STREQ(maths->GetName(), "Maths");
    EXPECT_STREQ(maths->GetSecondText(), "second");
    const CExtensionFile* file = maths->GetFile(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(maths->GetFile(1), nullptr);
    EXPECT_STREQ(file->GetInitFunction(), "ext_init");  // the record names the finalisation first
    EXPECT_STREQ(file->GetFinalFunction(), "ext_final");
    EXPECT_EQ(file->GetFunction(-1), nullptr);
    const CExtensionFunction* kept = file->GetFunction(2);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetArgumentCount(), 18);
    EXPECT_EQ(kept->GetArgumentType(15), 2);
    EXPECT_EQ(kept->GetArgumentType(16), 2);

    ASSERT_TRUE(Extension_Prepare());
    EXPECT_EQ(Extension_GetPackage(2), nullptr);  // the maker's package is dropped
    EXPECT_EQ(Extension_GetFunction(11), nullptr);
    EXPECT_EQ(CallById(3, {Number(2), Number(5)}), 7);
    // Two functions of one file and external name share one library function.
    ASSERT_NE(Extension_GetFunction(7), nullptr);
    EXPECT_EQ(Extension_GetFunction(7)->dllId, Extension_GetFunction(3)->dllId);
    // Eighteen arguments: the library refuses the definition, and the id calls nothing.
    ASSERT_NE(Extension_GetFunction(9), nullptr);
    EXPECT_EQ(Extension_GetFunction(9)->dllId, -1);
    EXPECT_EQ(Extension_FindFunction("ext_same"), 7);
    EXPECT_EQ(Extension_GetFunction(4), nullptr);
}

TEST_F(ExtensionLoadTest, IdsOfAnyValueAreKeptByIdWithoutSizingATable) {
    ASSERT_TRUE(Load({{false, "Ids", {}, {}, {{false, "extcall.so", {}, {}, 1,
                                                 {AddFunction(-4, "neg"), AddFunction(2000000000, "huge")}}}}}));
    ASSERT_TRUE(Extension_Prepare());
    // The huge id is reachable through its own entry; the negative one is kept but never
    // reached from compiled code (ids below the extension base are not extension calls).
    ASSERT_NE(Extension_GetFunction(2000000000), nullptr);
    EXPECT_GE(Extension_GetFunction(2000000000)->dllId, 0);
    EXPECT_NE(Extension_GetFunction(-4), nullptr);
    RValue result = Number(-5);
    EXPECT_FALSE(Extension_CallById(-1, 0, nullptr, &result));  // below the extension base
}

TEST_F(ExtensionLoadTest, DamagedChunksAreRefused) {
    ASSERT_TRUE(Load({{false, "P", {}, {}, {{false, "extcall.so", {}, {}, 1, {AddFunction(0)}}}}}));
    const uint32_t body = datafile::DataFile_FindChunk(m_file, "EXTN")->offset;
    const uint32_t package = datafile::DataFile_ReadU32(m_file, body + 4);
    const uint32_t file = datafile::DataFile_ReadU32(m_file, package + 16);
    const uint32_t function = datafile::DataFile_ReadU32(m_file, file + 20);
    struct DamageCase {
        const char* what;
        uint32_t at;
        uint32_t value;
    };
    const std::vector<DamageCase> cases = {
        {"package count", body, 0x40000000},
        {"package offset before the chunk", body + 4, 8},
        {"package offset past the file", body + 4, 0xFFFFFFF0},
        {"file count", package + 12, 0x7FFFFFFF},
        {"file offset", package + 16, 0xFFFFFFFF},
        {"function count", file + 16, 1000000},
        {"function offset", file + 20, 4},
        {"argument count", function + 20, 0xFFFFFFFF},
        {"name text", function, 0xFFFFFF00},
    };
    const std::vector<uint8_t> good = m_file;
    for (const DamageCase& c : cases) {
        m_file = good;
        const uint32_t value = c.value;
        std::memcpy(m_file.data() + c.at, &value, 4);
        EXPECT_FALSE(LoadBuilt()) << c.what;
        EXPECT_EQ(Extension_PackageCount(), 0) << c.what;
    }
}

}  // namespace
