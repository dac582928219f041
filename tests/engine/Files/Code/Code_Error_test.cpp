#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Platform/CScriptRef.h"

namespace {

std::vector<std::string> StackOf(const QKTSLException& error) {
    std::vector<std::string> texts;
    const RValue* stack = Exception_Member(error.Value(), "stacktrace");
    if (stack == nullptr || RValue_KindOf(stack) != KIND_ARRAY) return texts;
    for (int32_t i = 0; i < stack->array->length; ++i) {
        const char* text = RValue_GetCString(Array_ElementAt(stack->array, i));
        texts.emplace_back(text != nullptr ? text : "<not a string>");
    }
    return texts;
}

TEST(CodeErrorTest, SuppressedErrorOnlySetsPendingAndScopeRestoresFlags) {
    ASSERT_FALSE(Code_ErrorsSuppressed());
    {
        ErrorSuppressScope suppress;
        EXPECT_FALSE(suppress.Pending());
        Code_Error("not raised %d", 1);  // returns instead of throwing
        EXPECT_TRUE(suppress.Pending());
    }
    EXPECT_FALSE(Code_ErrorsSuppressed());
    EXPECT_FALSE(Code_ErrorPending());
}

TEST(CodeErrorTest, ExceptionStructCarriesMessageScriptLineAndStackInnermostFirst) {
    try {
        ScriptFrameGuard outer("tsl_Script_outer", 3);
        ScriptFrameGuard middle("tsl_Script_no_line", -1);
        ScriptFrameGuard inner("tsl_Script_inner", 7);
        Code_Error("bad value %d", 5);
        FAIL() << "Code_Error returned";
    } catch (const QKTSLException& error) {
        EXPECT_EQ(error.Message(), "bad value 5");
        const RValue& value = error.Value();
        ASSERT_EQ(RValue_KindOf(&value), KIND_OBJECT);
        EXPECT_STREQ(value.object->m_className, "QKTSLException");
        ASSERT_NE(value.object->m_prototype, nullptr);
        EXPECT_STREQ(value.object->m_prototype->m_className, "[[QKTSLException]]");
        EXPECT_STREQ(RValue_GetCString(Exception_Member(value, "script")), "tsl_Script_inner");
        EXPECT_STREQ(RValue_GetCString(Exception_Member(value, "longMessage")), "bad value 5");
        EXPECT_EQ(Exception_Member(value, "line")->real, 0.0);
        EXPECT_EQ(StackOf(error), (std::vector<std::string>{"tsl_Script_inner (line 7)", "tsl_Script_no_line",
                                                            "tsl_Script_outer (line 3)"}));
    }
    // The guards unlinked their frames while the exception passed.
    EXPECT_EQ(ScriptFrame_Current(), nullptr);
}

TEST(CodeErrorTest, ErrorOutsideScriptsNamesUnknownAndLongMessagesAreCut) {
    const std::string longText(3000, 'x');
    try {
        Code_Error("%s", longText.c_str());
    } catch (const QKTSLException& error) {
        EXPECT_EQ(error.Message().size(), static_cast<size_t>(CODE_ERROR_MESSAGE_MAX - 1));
        EXPECT_STREQ(RValue_GetCString(Exception_Member(error.Value(), "script")), "unknown");
        EXPECT_TRUE(StackOf(error).empty());
    }
}

TEST(CodeErrorTest, UnhandledTextFramesTheLongMessageAndListsTheStack) {
    try {
        ScriptFrameGuard frame("tsl_Script_fails", 2);
        Code_Error("it broke");
    } catch (const QKTSLException& error) {
        const std::string rule(92, '#');
        EXPECT_EQ(Exception_UnhandledText(error.Value()),
                  rule + "\nit broke" + rule + "\ntsl_Script_fails (line 2)\n");
    }
    RValue number{};
    number.kind = KIND_NUMBER;
    number.real = 42;
    EXPECT_EQ(Exception_UnhandledText(number), "42\n");
}

void ReturnSeven(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    result->kind = KIND_NUMBER;
    result->real = argc == 1 && RValue_KindOf(&args[0]) == KIND_NUMBER ? 7.0 : 3.0;
}

TEST(CodeErrorDeathTest, HandlerResultBecomesTheExitCode) {
    EXPECT_EXIT(
        {
            RValue handler{};
            handler.kind = KIND_OBJECT;
            handler.object = CScriptRef_NewNative(ReturnSeven, false);
            Exception_SetUnhandledHandler(&handler);
            RValue thrown{};
            thrown.kind = KIND_NUMBER;
            thrown.real = 1;
            Exception_ReportUnhandled(thrown);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(CodeErrorDeathTest, WithoutHandlerTheReportIsShownAndTheExitCodeIsOne) {
    EXPECT_EXIT(
        {
            RValue thrown{};
            thrown.kind = KIND_NUMBER;
            thrown.real = 12;
            Exception_ReportUnhandled(thrown);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
