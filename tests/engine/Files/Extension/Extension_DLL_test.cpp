// Native library calls through external_define / external_call / external_free against the
// test library, where libraries may load from, and extension options.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Files/Base/Base_IniFile.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Option/Option_CommandLine.h"
#include "engine/Files/Extension/Extension_TestLibrary.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class ExternalCallTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Function_Misc_Init();
        m_library = m_folders.PlaceLibrary("program/extcall.so");
    }
    void TearDown() override {
        Options_Get().externalCalls = true;
        g_GameData.optionsIni.reset();
        BuiltinTest::TearDown();
    }

    // external_define(library, function, 0, resultType, count, types...)
    double Define(const char* library, const char* function, int resultType, const std::vector<int>& types) {
        std::vector<Arg> args = {library, function, 0, resultType, static_cast<int>(types.size())};
        for (int type : types) args.emplace_back(type);
        const RValue& result = CallWith("external_define", args);
        return RValue_KindOf(&result) == KIND_NUMBER ? result.real : -99.0;
    }
    const RValue& Ext(double id, const std::vector<Arg>& args) {
        std::vector<Arg> all = {id};
        all.insert(all.end(), args.begin(), args.end());
        return CallWith("external_call", all);
    }
    static double RealOf(const RValue& value) { return RValue_KindOf(&value) == KIND_NUMBER ? value.real : -99.0; }

    ExtensionTestFolders m_folders;
    std::string m_library;
};

TEST_F(ExternalCallTest, EveryShapeClassPassesItsArgumentsInOrder) {
    struct ShapeCase {
        const char* function;
        std::vector<int> types;
        std::vector<Arg> args;
        double expected;
    };
    std::vector<Arg> sixteen;
    for (int i = 1; i <= 16; ++i) sixteen.emplace_back(i);
    const std::vector<ShapeCase> cases = {
        {"extcall_constant", {}, {}, 42},
        {"extcall_add", {0, 0}, {2.5, 3}, 5.5},
        {"extcall_length", {1}, {"abcd"}, 4},
        {"extcall_mix4", {0, 1, 0, 1}, {1, "ab", 3, "xyz"}, 3321},
        {"extcall_texts4", {1, 1, 1, 1}, {"a", "bb", "ccc", "dddd"}, 4321},
        {"extcall_sum5", {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}, 55},
        {"extcall_sum16", std::vector<int>(16, 0), sixteen, 1496},
    };
    for (const ShapeCase& c : cases) {
        const double id = Define("extcall.so", c.function, 0, c.types);
        ASSERT_GE(id, 0) << c.function;
        EXPECT_EQ(RealOf(Ext(id, c.args)), c.expected) << c.function;
    }
    // A number argument that is not a number passes 0; a text position given a number passes null.
    const double mix = Define("extcall.so", "extcall_mix4", 0, {0, 1, 0, 1});
    EXPECT_EQ(RealOf(Ext(mix, {"7", 5, 3, "xyz"})), 0 - 10 + 300 + 3000);
    const double add = Define("extcall.so", "extcall_add", 0, {0, 0});
    EXPECT_EQ(RealOf(Ext(add, {"7", 2})), 2);
}

TEST_F(ExternalCallTest, TextResultsAreCopiedAndANullTextGivesAStringWithoutText) {
    const double join = Define("extcall.so", "extcall_join", 1, {1, 0, 1});
    const RValue& joined = Ext(join, {"left", 2.5, "right"});
    ASSERT_EQ(RValue_KindOf(&joined), KIND_STRING);
    EXPECT_STREQ(RValue_GetCString(&joined), "left|2.5|right");
    Ext(join, {"other", 1, "x"});  // the library's buffer changes; the first result does not
    EXPECT_STREQ(RValue_GetCString(&joined), "left|2.5|right");

    const RValue& none = Ext(Define("extcall.so", "extcall_null_text", 1, {}), {});
    EXPECT_EQ(RValue_KindOf(&none), KIND_STRING);
    EXPECT_EQ(RValue_GetCString(&none), nullptr);
}

TEST_F(ExternalCallTest, DefineChecksItsArgumentsInOrder) {
    struct DefineCase {
        std::vector<Arg> args;
        const char* error;
    };
    std::vector<Arg> seventeen = {"extcall.so", "extcall_sum16", 0, 0, 17};
    for (int i = 0; i < 17; ++i) seventeen.emplace_back(0);
    const std::vector<DefineCase> cases = {
        {{"extcall.so", "extcall_add", 0, 0}, "Wrong number of arguments to external_define()"},
        {{"extcall.so", "extcall_add", 0, 0, 3, 0, 0, 0, 0}, "Wrong number of arguments to external_define()"},
        {{"extcall.so", "extcall_add", 0, 0, -2000000000, 0}, "Wrong number of arguments to external_define()"},
        {seventeen, "DLL functions can have at most 16 arguments"},
        {{"extcall.so", "extcall_sum5", 0, 0, 5, 0, 0, 1, 0, 0},
         "DLL functions with more than 4 arguments cannot have string arguments"},
        {{"missing.so", "extcall_add", 0, 0, 2, 0, 0}, "Error defining an external function."},
        {{"extcall.so", "no_such_symbol", 0, 0, 2, 0, 0}, "Error defining an external function."},
    };
    for (const DefineCase& c : cases) {
        const std::string error = ErrorOf([&] {
            const RValue& result = CallWith("external_define", c.args);
            EXPECT_EQ(RealOf(result), -1) << c.error;
        });
        EXPECT_EQ(error, c.error);
    }
    // Three arguments with three types is the accepted form.
    EXPECT_GE(Define("extcall.so", "extcall_join", 1, {1, 0, 1}), 0);
}

TEST_F(ExternalCallTest, CallChecksIdCountAndFreedLibrary) {
    const double add = Define("extcall.so", "extcall_add", 0, {0, 0});
    EXPECT_EQ(RealOf(Ext(-1, {1, 2})), -1);
    EXPECT_EQ(RealOf(Ext(add, {1})), 0);
    EXPECT_EQ(RealOf(Ext(add, {1, 2, 3})), 0);
    EXPECT_EQ(RealOf(Ext(999, {1, 2})), 0);
    std::vector<Arg> seventeen;
    for (int i = 0; i < 17; ++i) seventeen.emplace_back(1);
    EXPECT_EQ(RealOf(Ext(add, seventeen)), 0);

    // The same path and name give the same entry.
    EXPECT_EQ(Define("extcall.so", "extcall_add", 0, {0, 0}), add);
    const double length = Define("extcall.so", "extcall_length", 0, {1});

    Options_Get().externalCalls = false;  // "-ext"
    EXPECT_EQ(RealOf(Ext(add, {1, 2})), 0);
    Options_Get().externalCalls = true;

    Call("external_free", {"extcall.so"});
    EXPECT_FALSE(ExtensionTestFolders::IsLoaded(m_library));
    EXPECT_EQ(RealOf(Ext(add, {1, 2})), 0);
    EXPECT_EQ(RealOf(Ext(length, {"abc"})), 0);
    Call("external_free", {"extcall.so"});  // freeing twice closes nothing more

    // Defining again reattaches the same index.
    EXPECT_EQ(Define("extcall.so", "extcall_add", 0, {0, 0}), add);
    EXPECT_EQ(RealOf(Ext(add, {1, 2})), 3);
}

TEST_F(ExternalCallTest, LibrariesLoadOnlyFromInsideTheProgramFolder) {
    m_folders.PlaceLibrary("data/ExtGame/saved.so");
    m_folders.PlaceLibrary("outside/planted.so");
    std::filesystem::create_directory_symlink(m_folders.File("outside"), m_folders.File("program/linked"));
    std::filesystem::create_symlink(m_folders.File("outside/planted.so"), m_folders.File("program/alias.so"));
    struct PathCase {
        std::string library;
        std::string loadedFile;  // must stay unloaded
    };
    const std::vector<PathCase> refused = {
        {"../data/ExtGame/saved.so", "data/ExtGame/saved.so"},
        {m_folders.File("data/ExtGame/saved.so"), "data/ExtGame/saved.so"},
        {"../outside/planted.so", "outside/planted.so"},
        {"linked/planted.so", "outside/planted.so"},
        {"alias.so", "outside/planted.so"},
        {"planted.so", "outside/planted.so"},
    };
    for (const PathCase& c : refused) {
        EXPECT_EQ(ErrorOf([&] { Define(c.library.c_str(), "extcall_add", 0, {0, 0}); }),
                  "Error defining an external function.")
            << c.library;
        EXPECT_FALSE(ExtensionTestFolders::IsLoaded(m_folders.File(c.loadedFile))) << c.library;
    }
    // Inside the program folder: a sub-folder, and ".." that stays inside.
    m_folders.PlaceLibrary("program/libs/inner.so");
    const double inner = Define("libs/../libs/inner.so", "extcall_add", 0, {0, 0});
    ASSERT_GE(inner, 0);
    EXPECT_EQ(RealOf(Ext(inner, {2, 2})), 4);
}

TEST_F(ExternalCallTest, NameVariantsAreTriedInTheSameFolder) {
    m_folders.PlaceLibrary("program/variant_x64.so");
    m_folders.PlaceLibrary("program/libother.so");
    const double x64 = Define("variant.dll", "extcall_add", 0, {0, 0});
    ASSERT_GE(x64, 0);
    EXPECT_EQ(RealOf(Ext(x64, {1, 1})), 2);
    EXPECT_GE(Define("other.dll", "extcall_constant", 0, {}), 0);
    // A variant is not looked for outside the library's folder.
    m_folders.PlaceLibrary("program/sub/deep_x64.so");
    EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(Define("deep.dll", "extcall_add", 0, {0, 0}), -1); }),
              "Error defining an external function.");
}

TEST_F(ExternalCallTest, ExtensionOptionsComeFromTheOptionsFile) {
    const char* expectedMissing = "extension_get_string() - Extension not found, extension name not listed with options";
    EXPECT_EQ(Error("extension_get_string", {"Ext", "key"}), expectedMissing);  // no options file
    const std::string text = "[Ext]\r\nkey=\"value\"\r\n";
    g_GameData.optionsIni = IniFile_OpenFromText(text.data(), text.size());
    EXPECT_EQ(Text("extension_get_string", {"Ext", "key"}), "value");
    EXPECT_EQ(Text("extension_get_string", {"Ext", "absent"}), "<none>");
    EXPECT_EQ(Error("extension_get_string", {"Other", "key"}), expectedMissing);
    EXPECT_EQ(Error("extension_get_string", {"Ext"}), "extension_get_string() - should be passed two parameters");
}

}  // namespace
