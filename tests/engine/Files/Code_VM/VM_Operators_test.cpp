// The interpreter's arithmetic, comparison and conversion instructions on assembled programs.
#include "VM_TestSupport.h"

namespace {

struct VMOperatorCase {
    const char* listing;  // leaves its value for a final ret.v
    const char* expected;
};

// Each case computes one value and returns it as a variable.
const VMOperatorCase kVMOperatorCases[] = {
    // Pairs of add: string + string, number + string truncates the string's value.
    {"push.s \"a\"\npush.s \"b\"\nadd.s.s\nconv.s.v", "string ab"},
    {"push.d 1\npush.s \"2\"\nadd.s.d\nconv.d.v", "real 3"},
    {"push.d 2.9\npush.s \"1.9\"\nadd.s.d\nconv.d.v", "real 3.8999999999999999"},
    {"push.i 7\npush.i 2\ndiv.i.i\nconv.i.v", "real 3"},
    {"push.d 7.5\npush.d 2\nrem.d.d\nconv.d.v", "real 3"},
    {"push.d 1\npush.d 0\ndiv.d.d\nconv.d.v", "real inf"},
    {"push.i 3\npush.s \"ab\"\nmul.s.i\nconv.s.v", "string ababab"},
    {"push.i -1\npush.s \"ab\"\nmul.s.i\nconv.s.v", "string "},
    {"push.b 1\npush.b 0\nand.b.b\nconv.b.v", "bool 0"},
    {"push.b 1\npush.d 2\nor.d.b\nconv.d.v", "real 3"},
    {"push.d -8\npush.d 1\nshr.d.d\nconv.d.v", "real 1.8446744073709552e+19"},
    {"push.d -8\npush.d 1\nshl.d.d\nconv.d.v", "real -16"},
    {"push.i -8\npush.i 1\nshr.i.i\nconv.i.v", "real -4"},
    // Overflowing integer division wraps instead of trapping.
    {"push.i -2147483648\npush.i -1\ndiv.i.i\nconv.i.v", "real -2147483648"},
    {"push.i -2147483648\npush.i -1\nmod.i.i\nconv.i.v", "real 0"},
    {"push.l -9223372036854775808\npush.l -1\ndiv.l.l\nconv.l.v", "int64 -9223372036854775808"},
    {"push.i 1\npush.i 40\nshl.i.i\nconv.i.v", "real 256"},
    {"push.l 1\npush.l 64\nshl.l.l\nconv.l.v", "int64 0"},
    {"push.l -1\npush.l 200\nshr.l.l\nconv.l.v", "int64 -1"},
    {"push.d 2.5\nneg.d\nconv.d.v", "real -2.5"},
    {"push.b 0\nnot.b\nconv.b.v", "bool 1"},
    {"push.i 2147483647\npush.i 1\nadd.i.i\nconv.i.v", "real -2147483648"},
    // Comparisons: each kind its own epsilon test; NaN makes every kind false, != too.
    {"push.d 0.30000000000000004\npush.d 0.3\nset.d.d eq\nconv.b.v", "bool 1"},
    {"push.d 1\npush.d 1.000001\nset.d.d lt\nconv.b.v", "bool 0"},
    {"push.d nan\npush.d 1\nset.d.d ne\nconv.b.v", "bool 0"},
    {"push.d inf\npush.d inf\nset.d.d eq\nconv.b.v", "bool 1"},
    {"push.s \"10\"\npush.s \"9\"\nset.s.s lt\nconv.b.v", "bool 1"},
    {"push.d 10\npush.s \"10\"\nset.s.d eq\nconv.b.v", "bool 1"},
    {"push.d 10\npush.s \"x\"\nset.s.d eq\nconv.b.v", "bool 0"},
    // A comparison straight before bt or bf branches on its truth; reached by a branch, the bt
    // or bf takes what is on the stack.
    {"push.d nan\npush.d 1\nset.d.d ne\nbt yes\npush.d 0\nconv.d.v\nb done\nyes:\npush.d 1\nconv.d.v\ndone:",
     "real 0"},
    {"push.d 2\nconv.d.v\npush.d 1\nset.d.v lt\nbt yes\npush.d 0\nconv.d.v\nb done\nyes:\npush.d 1\nconv.d.v\ndone:",
     "real 0"},
    {"push.s \"x\"\nconv.s.v\npush.d 1\nset.d.v eq\nbf no\npush.d 1\nconv.d.v\nb done\nno:\npush.d 7\nconv.d.v\ndone:",
     "real 7"},
    {"push.i 1\nb check\npush.d 5\npush.d 2\nset.d.d lt\ncheck:\nbf no\npush.d 1\nconv.d.v\nb done\nno:\npush.d 7\nconv.d.v\ndone:",
     "real 1"},
    // Conversions.
    {"push.d 2.7\nconv.d.i\nconv.i.v", "real 2"},
    {"push.d -2.7\nconv.d.i\nconv.i.v", "real -2"},
    {"push.d 0.5\nconv.d.b\nconv.b.v", "bool 0"},
    {"push.d 0.51\nconv.d.b\nconv.b.v", "bool 1"},
    {"push.f 2.7\nconv.f.d\nconv.d.v", "real 2"},
    {"push.f 2.7\nconv.f.v", "real 2.7000000476837158"},
    {"push.i 42\nconv.i.s\nconv.s.v", "string 42"},
    {"push.s \"12.5\"\nconv.s.v\nconv.v.v mode=2", "real 12.5"},
    // Script-object modes: values converted by the script-object rules, results as variables.
    {"push.s \"a\"\nconv.s.v\npush.d 1\nconv.d.v\nadd.v.v mode=1", "string a1"},
    {"push.d 1\nconv.d.v\npush.d 2\nconv.d.v\nadd.v.v mode=1", "real 3"},
    {"push.s \"5\"\nconv.s.v\npush.d 2\nconv.d.v\nsub.v.v mode=1", "real 3"},
    {"push.d 5.7\nconv.d.v\npush.d 2\nconv.d.v\nor.v.v mode=1", "real 7"},
    {"push.d -8\nconv.d.v\npush.d 1\nconv.d.v\nshr.v.v mode=1", "real -4"},
    {"push.d 1\nconv.d.v\npush.d 33\nconv.d.v\nshl.v.v mode=2", "real 2"},
    {"push.s \"3\"\nconv.s.v\nneg.v mode=1", "real -3"},
    {"push.d 0\nconv.d.v\nnot.v mode=1", "bool 1"},
    {"push.d 5\nconv.d.v\nnot.v mode=2", "real -6"},
    // dup copies the top values; the swap form rotates them.
    {"push.i 5\ndup.i 0\nadd.i.i\nconv.i.v", "real 10"},
    {"push.i 1\npush.i 2\npush.i 3\ndup.i swap 1 2\nconv.i.v\npopz.v\npopz.i\nconv.i.v", "real 3"},
};

TEST(VMOperators, AssembledProgramsComputeByTheTypePairs) {
    VMGame game;
    std::vector<int32_t> entries;
    for (const VMOperatorCase& entry : kVMOperatorCases) {
        entries.push_back(game.Code("case", std::string(entry.listing) + "\nret.v"));
    }
    game.Load();
    for (size_t i = 0; i < entries.size(); ++i) {
        RValue result = game.Run(entries[i]);
        EXPECT_EQ(VMText(result), kVMOperatorCases[i].expected) << kVMOperatorCases[i].listing;
        RValue_Free(&result);
    }
}

struct VMErrorCase {
    const char* listing;
    const char* message;
};

const VMErrorCase kVMErrorCases[] = {
    {"push.s \"2\"\npush.d 1\nadd.d.s", "DoAdd :: Execution Error"},
    {"push.s \"ab\"\npush.i 3\nmul.i.s", "DoMul :: Execution Error"},
    {"push.d 5\npush.d 0.5\nrem.d.d", "DoRem :: Divide by zero"},
    {"push.d 5.5\npush.d 1e-11\nmod.d.d", "DoMod :: Divide by zero"},
    {"push.i 5\npush.i 0\nmod.i.i", "DoMod :: Divide by zero"},
    {"push.i 5\npush.i 0\ndiv.i.i", "DoDiv :: Divide by zero"},
    {"push.d 10\npush.s \"x\"\nset.s.d lt", "unable to convert string \"x\" to float"},
    {"push.i 1\npush.i 2\nsub.i.f", "DoSub:: Execution Error"},
    // Malformed programs: pops past the frame and unknown break kinds.
    {"popz.v", "Stack underflow: an instruction pops more than the running call pushed"},
    {"push.i 1\nadd.i.i", "Stack underflow: an instruction pops more than the running call pushed"},
    {"break.e -20", "Unhandled break instruction 0000ffec"},
    {"push.i 32000\nbreak.e -1", "Array index must be < 32000"},
    {"push.i -1\nbreak.e -1", "Array index must be positive"},
    {"call.i #99999 0", "DoCall :: builtin index 99999 is not in the table"},
    {"call.i #100050 0", "call to non-existent script\n"},
    // Raw numbers are never read as a value's pointers, nor as a with record.
    {"push.l 4702111234474983745\npush.l 1\npush.l 4702111234474983745\npush.l 1\nadd.v.v", "Stack type error: a value read as a variable was not written as one"},
    {"push.l 4702111234474983745\nconv.s.v", "Stack type error: a value read as a string was not written as one"},
    {"push.l 1\npush.l 1\ncall.i abs 1", "Stack type error: a value read as a variable was not written as one"},
    {"push.l 0\npush.l 0\npush.l 0\npopenv exit", "popenv :: Execution Error - no with block is open"},
};

TEST(VMOperators, RefusedPairsAndMalformedProgramsRaiseTheirErrors) {
    VMGame game;
    std::vector<int32_t> entries;
    for (const VMErrorCase& entry : kVMErrorCases) entries.push_back(game.Code("bad", entry.listing));
    game.Load();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string message = game.RunError(entries[i]);
        EXPECT_EQ(message.rfind(kVMErrorCases[i].message, 0), 0u) << kVMErrorCases[i].listing << "\n got: " << message;
    }
}

TEST(VMOperators, WithErrorsSuppressedAFailedRunStopsAndReportsItsText) {
    VMGame game;
    const int32_t entry = game.Code("bad", "push.i 1\npush.i 0\ndiv.i.i\nconv.i.v\nret.v");
    game.Load();
    RValue result;
    RValue_InitUndefined(&result);
    {
        ErrorSuppressScope suppressed;
        EXPECT_FALSE(Code_Execute(nullptr, nullptr, game.Entry(entry), &result, 0));
        EXPECT_TRUE(suppressed.Pending());
    }
    EXPECT_STREQ(Code_LastErrorText(), "DoDiv :: Divide by zero");
    EXPECT_EQ(VMText(result), "undefined");
    Code_SetLastErrorFlag(false);
}

TEST(VMOperators, ChkindexAcceptsTheLastIndexBelowTheLimit) {
    VMGame game;
    const int32_t entry = game.Code("ok", "push.i 31999\nbreak.e -1\nconv.i.v\nret.v");
    game.Load();
    RValue result = game.Run(entry);
    EXPECT_EQ(VMText(result), "real 31999");
}

}  // namespace
