// The breakpoint table and the break instruction at a breakpoint.
#include "Files/Code/VM_Break.h"
#include "VM_TestSupport.h"

namespace {

uint32_t VMWordAt(const uint8_t* at) {
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

int g_VMPauses = 0;
double g_VMConditionValue = 0;
bool g_VMConditionRuns = true;

void VMCountPause() { ++g_VMPauses; }
bool VMFixedCondition(const uint8_t*, int32_t, double* result) {
    *result = g_VMConditionValue;
    return g_VMConditionRuns;
}

struct VMBreakpoints : ::testing::Test {
    void SetUp() override {
        entry = game.Code("sum", "push.d 2\npush.i 3\nadd.i.d\nconv.d.v\nret.v");
        game.Load();
        code = game.Entry(entry)->m_bytecode->code;
        g_VMPauses = 0;
        VM_SetPauseLoop(VMCountPause);
        VM_SetConditionRunner(VMFixedCondition);
    }
    void TearDown() override {
        VM_RemoveBreakpoints();
        VM_ClearBreakpoints();
        VM_SetPauseLoop(nullptr);
        VM_SetConditionRunner(nullptr);
    }
    std::string RunSum() {
        RValue result = game.Run(entry);
        std::string text = VMText(result);
        RValue_Free(&result);
        return text;
    }
    VMGame game;
    int32_t entry = 0;
    uint8_t* code = nullptr;
};

TEST_F(VMBreakpoints, OnlyInstructionStartsOfLiveCodeTakeABreakpointOnce) {
    EXPECT_FALSE(VM_AddBreakpoint(code + 4, nullptr, 0));  // the double's operand
    uint8_t stray[8] = {};
    EXPECT_FALSE(VM_AddBreakpoint(stray, nullptr, 0));
    ASSERT_TRUE(VM_AddBreakpoint(code + 12, nullptr, 0));
    EXPECT_FALSE(VM_AddBreakpoint(code + 12, nullptr, 0));
    EXPECT_EQ(VM_FindBreakpoint(code + 12)->savedWord, VMWordAt(code + 12));
    VM_RemoveBreakpoint(code + 12);
    EXPECT_EQ(VM_FindBreakpoint(code + 12), nullptr);
}

TEST(VMBreakpointTable, HoldsAtMost256Entries) {
    VMGame big;
    std::string listing;
    for (int i = 0; i < 300; ++i) listing += "pushim 1\n";
    const int32_t bigEntry = big.Code("big", listing);
    big.Load();
    uint8_t* bigCode = big.Entry(bigEntry)->m_bytecode->code;
    int added = 0;
    for (int i = 0; i < 300; ++i) added += VM_AddBreakpoint(bigCode + 4 * i, nullptr, 0) ? 1 : 0;
    EXPECT_EQ(added, 256);
    VM_ClearBreakpoints();
}

TEST_F(VMBreakpoints, ABreakpointPausesAndRunsTheRestoredWord) {
    EXPECT_EQ(RunSum(), "real 5");  // prepared before the break word is written
    ASSERT_TRUE(VM_AddBreakpoint(code + 20, nullptr, 0));  // the add
    VM_ApplyBreakpoints();
    EXPECT_EQ(VMWordAt(code + 20), kVMBreakWord);
    EXPECT_EQ(RunSum(), "real 5");
    EXPECT_EQ(g_VMPauses, 1);
    EXPECT_EQ(VMWordAt(code + 20), kVMBreakWord);  // applied again after the word ran
}

TEST_F(VMBreakpoints, ConditionsBreakAboveOneHalfAndNotOnErrors) {
    const uint8_t condition[4] = {1, 2, 3, 4};
    ASSERT_TRUE(VM_AddBreakpoint(code + 20, condition, sizeof condition));
    VM_ApplyBreakpoints();
    const struct {
        double value;
        bool runs;
        int pauses;
    } cases[] = {{0.5, true, 0}, {0.51, true, 1}, {1.0, false, 0}};
    for (const auto& entry : cases) {
        g_VMPauses = 0;
        g_VMConditionValue = entry.value;
        g_VMConditionRuns = entry.runs;
        EXPECT_EQ(RunSum(), "real 5");
        EXPECT_EQ(g_VMPauses, entry.pauses) << entry.value;
    }
}

}  // namespace
