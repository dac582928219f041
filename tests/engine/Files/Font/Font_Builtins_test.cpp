// The text and font builtins reached by name: the value argument drawn as string() shows it,
// measuring, the font queries and their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Font/Font_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

class FontBuiltinTest : public graphics_test::NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        Font_RegisterLoader();
        ASSERT_TRUE(LoadGame(FontTestGame()).loaded) << GameData_FailureText();
        RValue_InitUndefined(&result);
        const std::string warmUp(64, 'A');
        for (int i = 0; i < 2; ++i) {
            Font_Get(0)->DrawText(0, 0, FontTestRun(warmUp.c_str()).data(), 0xFFFFFF, 1.0f);
            GR_Batch_Flush();
        }
    }
    void TearDown() override {
        RValue_Free(&result);
        GR_Batch_Flush();
        GR_Text_Shutdown();
        Font_FreeAll();
        GameData_Free();
        NullGraphicsTest::TearDown();
    }

    // Calls the builtin by name; the text of a raised error, or "".
    std::string Call(const char* name, std::vector<RValue> arguments) {
        QKBuiltinRoutine routine = nullptr;
        const int32_t index = Function_FindBuiltin(name);
        EXPECT_TRUE(Function_GetEntry(index, nullptr, &routine, nullptr)) << name;
        RValue_Free(&result);
        RValue_InitUndefined(&result);
        try {
            routine(&result, nullptr, nullptr, static_cast<int32_t>(arguments.size()), arguments.data());
        } catch (const QKTSLException& error) {
            return error.Message();
        }
        return "";
    }
    double Real(const char* name, std::vector<RValue> arguments) {
        Call(name, std::move(arguments));
        return RValue_ToReal(&result);
    }
    static uint32_t QuadsTaken() {
        const uint32_t count = GR_Batch_Pending().type >= 0 ? GR_Batch_Pending().count / 6 : 0;
        GR_Batch_Flush();
        return count;
    }

    RValue result;
};

RValue FontBuiltinText(const char* text) {
    RValue value;
    RValue_InitUndefined(&value);
    RValue_SetString(&value, text);
    return value;
}

}  // namespace

TEST_F(FontBuiltinTest, TextBuiltinsDrawAndMeasureWithTheDrawFont) {
    Call("draw_set_font", {Number(0)});
    EXPECT_EQ(Real("draw_get_font", {}), 0);
    Call("draw_text", {Number(0), Number(0), Number(12.5)});
    EXPECT_EQ(QuadsTaken(), 5u);  // "12.50"
    Call("draw_text", {Number(0), Number(0), Number(3)});
    EXPECT_EQ(QuadsTaken(), 1u);
    RValue text = FontBuiltinText("AB\nC");
    Call("draw_text_ext_transformed_colour", {Number(0), Number(0), text, Number(-1), Number(-1), Number(1),
                                              Number(1), Number(0), Number(255), Number(255), Number(255),
                                              Number(255), Number(1)});
    EXPECT_EQ(QuadsTaken(), 3u);
    EXPECT_EQ(Real("string_width", {text}), 6);
    EXPECT_EQ(Real("string_height", {text}), 8);
    EXPECT_EQ(Real("string_height_ext", {text, Number(10), Number(-1)}), 14);
    RValue words = FontBuiltinText("AB CD");
    EXPECT_EQ(Real("string_width_ext", {words, Number(-1), Number(7)}), 6);
    RValue_Free(&words);
    Call("draw_set_halign", {Number(2)});
    EXPECT_EQ(Real("draw_get_halign", {}), 2);
    RValue_Free(&text);
}

TEST_F(FontBuiltinTest, FontQueriesAndRefusals) {
    EXPECT_EQ(Real("font_exists", {Number(0)}), 1);
    EXPECT_EQ(Real("font_exists", {Number(1)}), 0);
    EXPECT_EQ(Real("font_get_size", {Number(0)}), 12);
    EXPECT_EQ(Real("font_get_first", {Number(4)}), -1);
    EXPECT_EQ(Real("font_get_last", {Number(0)}), 127);
    Call("font_get_name", {Number(0)});
    EXPECT_STREQ(RValue_GetCStringOrEmpty(&result), "fntTest");
    Call("font_name", {Number(3)});
    EXPECT_STREQ(RValue_GetCStringOrEmpty(&result), "<undefined>");
    Call("font_get_fontname", {Number(3)});
    EXPECT_STREQ(RValue_GetCStringOrEmpty(&result), "");

    const struct {
        const char* name;
        std::vector<RValue> arguments;
        const char* error;
        double result;
    } refusals[] = {
        {"font_delete", {Number(5)}, "Trying to delete non-existing font.", 0},
        {"font_add_sprite", {Number(9), Number(32), Number(1), Number(0)},
         "Trying to create font from non-existing sprite.", -1},
        {"font_replace_sprite", {Number(5), Number(0), Number(32), Number(1), Number(0)},
         "Trying to replace non-existing font.", 0},
        {"font_replace_sprite", {Number(0), Number(9), Number(32), Number(1), Number(0)},
         "Trying to replace font from non-existing sprite.", 0},
    };
    for (const auto& test : refusals) {
        const std::string error = Call(test.name, test.arguments);
        EXPECT_NE(error.find(test.error), std::string::npos) << test.name << ": " << error;
        EXPECT_EQ(RValue_ToReal(&result), test.result) << test.name;
    }
    EXPECT_EQ(Real("font_delete", {Number(0)}), 1);
    EXPECT_EQ(Real("font_exists", {Number(0)}), 0);
}
