#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "engine/Files/Code/Code_TestSupport.h"

namespace {

struct BuiltinTable : ::testing::Test {
    void TearDown() override { Function_FreeTable(); }
};

int32_t g_builtinSeenArgc = -1;
std::string g_seenName;

void RecordCall(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    g_builtinSeenArgc = argc;
    g_seenName = Function_CurrentBuiltinName();
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += args[i].real;
    result->kind = KIND_NUMBER;
    result->real = sum;
}

void ReadsAString(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    QKGetReal(args, 0);  // raises the reader's message naming this builtin
}

void Nothing(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

}  // namespace

TEST_F(BuiltinTable, CapacityGrowsByFiveHundred) {
    for (int i = 0; i < 500; ++i) Function_Add(("f" + std::to_string(i)).c_str(), Nothing, 0);
    EXPECT_EQ(Function_Capacity(), 500);
    Function_Add("f500", Nothing, 0);
    EXPECT_EQ(Function_Capacity(), 1000);
    EXPECT_EQ(Function_Count(), 501);
    EXPECT_EQ(Function_FindBuiltin("f500"), 500);
    QKBuiltinEntry* entry = nullptr;
    ASSERT_TRUE(Function_GetEntry(7, &entry, nullptr, nullptr));
    EXPECT_STREQ(entry->name, "f7");
    EXPECT_EQ(entry->reserved, -1);
    EXPECT_FALSE(Function_GetEntry(501, &entry, nullptr, nullptr));
}

TEST_F(BuiltinTable, FirstRegistrationOfANameWinsAndReplaceSwapsItsRoutine) {
    Function_Add("twice", Nothing, 1);
    Function_Add("twice", RecordCall, 2);
    EXPECT_EQ(Function_FindBuiltin("twice"), 0);
    Function_Replace("twice", RecordCall);
    Function_Replace("unknown", Nothing);  // changes nothing
    QKBuiltinRoutine routine = nullptr;
    int32_t argCount = 0;
    ASSERT_TRUE(Function_GetEntry(0, nullptr, &routine, &argCount));
    EXPECT_EQ(routine, &RecordCall);
    EXPECT_EQ(argCount, 1);
    EXPECT_EQ(Function_FindBuiltin(""), -1);
    EXPECT_EQ(Function_FindBuiltin(nullptr), -1);
}

TEST_F(BuiltinTable, CallPassesTheGivenCountAndNamesTheCurrentBuiltin) {
    Function_Add("sum", RecordCall, 3);
    RValue a = Number(2), b = Number(5);
    RValue* args[] = {&a, &b};
    RValue result = Number(99);
    Builtin_Call(nullptr, nullptr, &result, 2, 0, args);
    EXPECT_EQ(g_builtinSeenArgc, 2);  // fewer than registered: the routine sees the smaller count
    EXPECT_EQ(g_seenName, "sum");
    EXPECT_DOUBLE_EQ(result.real, 7.0);
    EXPECT_EQ(Function_GetCurrentBuiltin(), nullptr);  // restored after the call
}

TEST_F(BuiltinTable, ReaderErrorNamesTheBuiltinAndTheCurrentOneIsRestored) {
    Function_Add("needs_number", ReadsAString, 1);
    RValue text;
    RValue_InitUndefined(&text);
    RValue* args[] = {&text};
    RValue result;
    RValue_InitUndefined(&result);
    try {
        Builtin_Call(nullptr, nullptr, &result, 1, 0, args);
        FAIL() << "expected a runtime error";
    } catch (const QKTSLException& error) {
        EXPECT_NE(error.Message().find("needs_number argument 1"), std::string::npos)
            << error.Message();
    }
    EXPECT_EQ(Function_GetCurrentBuiltin(), nullptr);
}

TEST_F(BuiltinTable, CallThroughAnUnresolvedSlotIsARuntimeError) {
    RValue result;
    RValue_InitUndefined(&result);
    EXPECT_THROW(Builtin_Call(nullptr, nullptr, &result, 0, -1, nullptr), QKTSLException);
    EXPECT_THROW(Builtin_Call(nullptr, nullptr, &result, 0, 3, nullptr), QKTSLException);
}
