#include <gtest/gtest.h>

#include <cstdint>

#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_Random.h"
#include "Files/Support/Support_Timing.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

// The first draws of the generator from seed 0 (its state at process start).
constexpr uint32_t kSeed0Draw1 = 0xCF0C5FECu;
constexpr uint32_t kSeed0Draw2 = 0xE6E40FCEu;
constexpr uint32_t kSeed0Draw3 = 0x4D8D590Eu;

// The 63-bit number irandom builds from the first two draws of seed 0.
constexpr uint64_t kSeed0Bits63 = (uint64_t{kSeed0Draw2 & 0x7FFFFFFFu} << 32) | kSeed0Draw1;

constexpr double kUnit = 1.0 / 4294967296.0;

using RandomBuiltins = BuiltinTest;

}  // namespace

TEST_F(RandomBuiltins, RealDrawsScaleOneGeneratorValue) {
    // A fresh process holds the state of seed 0.
    EXPECT_EQ(Real("random", {1}), kSeed0Draw1 * kUnit);
    EXPECT_EQ(Real("random", {10}), kSeed0Draw2 * kUnit * 10);
    EXPECT_EQ(Real("random_range", {5, 3}), 3 + kSeed0Draw3 * kUnit * 2);  // bounds in any order

    Random_SetSeed(0);
    EXPECT_EQ(Math_RandomDirect(1), kSeed0Draw1 * kUnit);
    EXPECT_EQ(Math_RandomRangeDirect(-1, 1), -1 + kSeed0Draw2 * kUnit * 2);
}

TEST_F(RandomBuiltins, IntegerDrawsTakeTwoGeneratorValues) {
    struct Case {
        const char* name;
        std::vector<Arg> args;
        double expected;
    };
    const Case cases[] = {
        {"irandom", {1000}, static_cast<double>(kSeed0Bits63 % 1001)},
        {"irandom", {-5}, -static_cast<double>(kSeed0Bits63 % 6)},
        {"irandom", {0}, 0.0},
        {"irandom_range", {10, 5}, 5.0 + static_cast<double>(kSeed0Bits63 % 6)},
        {"irandom_range", {3, 3}, 3.0},
        {"irandom", {Int64(INT64_MAX)}, static_cast<double>(kSeed0Bits63)},
        {"irandom_range", {Int64(INT64_MIN), Int64(INT64_MAX)},
         static_cast<double>(static_cast<int64_t>(uint64_t{1} << 63 | kSeed0Bits63))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random_SetSeed(0);
        const RValue& result = CallWith(c.name, c.args);
        ASSERT_EQ(RValue_KindOf(&result), KIND_NUMBER);
        EXPECT_EQ(result.real, c.expected);
        EXPECT_EQ(Random_Next(), kSeed0Draw3) << "exactly two draws";
    }

    Random_SetSeed(0);
    EXPECT_EQ(Math_IRandomDirect(1000), static_cast<double>(kSeed0Bits63 % 1001));
    Random_SetSeed(0);
    EXPECT_EQ(Math_IRandomRangeDirect(-2, 2), -2.0 + static_cast<double>(kSeed0Bits63 % 5));
    Random_SetSeed(0);
    EXPECT_EQ(Random_Int64Below(-7), -static_cast<int64_t>(kSeed0Bits63 % 7));
}

TEST_F(RandomBuiltins, SeedReproducesTheWholeSequence) {
    auto draws = [&] {
        std::vector<double> seen;
        seen.push_back(Real("random", {100}));
        seen.push_back(Real("irandom_range", {-50, 50}));
        seen.push_back(Real("choose", {1, 2, 3, 4, 5}));
        seen.push_back(Real("random_range", {1, 2}));
        return seen;
    };
    EXPECT_EQ(Real("random_set_seed", {12345}), 0.0);
    const std::vector<double> first = draws();
    Call("random_set_seed", {12345});
    EXPECT_EQ(draws(), first);
    EXPECT_EQ(Real("random_get_seed", {}), 12345.0);

    Call("random_set_seed", {-1});  // read as unsigned
    EXPECT_EQ(Real("random_get_seed", {}), 4294967295.0);
}

TEST_F(RandomBuiltins, ChooseCopiesOneArgument) {
    EXPECT_EQ(Real("choose", {}), 0.0);
    RValue a = m_values.String("a"), b = m_values.String("b"), c = m_values.String("c");
    Random_SetSeed(0);
    const RValue& picked = Call("choose", {a, b, c});
    const RValue* expected[] = {&a, &b, &c};
    ASSERT_EQ(RValue_KindOf(&picked), KIND_STRING);
    EXPECT_EQ(picked.str, expected[kSeed0Draw1 % 3]->str);
    EXPECT_EQ(picked.str->refCount, 2);

    Random_SetSeed(0);
    RValue* values[] = {&a, &b, &c};
    RValue result = Undefined();
    Math_ChooseDirect(&result, 3, values);
    EXPECT_EQ(result.str, expected[kSeed0Draw1 % 3]->str);
    RValue_Free(&result);
}

TEST_F(RandomBuiltins, RandomizeSeedsFromTheClock) {
    CFakeClock clock;
    clock.SetMicroseconds(0x123456789);
    Timing_InstallSource(&clock);
    clock.Advance(0xABCDEF);
    const uint64_t t = static_cast<uint64_t>(Timing_GetStartReading()) + 0xABCDEF;
    const uint32_t lo = static_cast<uint32_t>(t), hi = static_cast<uint32_t>(t >> 32);
    const uint32_t seed = (lo + hi) ^ (lo >> 16) ^ (lo << 16);

    EXPECT_EQ(Real("randomize", {}), static_cast<double>(seed));
    EXPECT_EQ(Random_GetSeed(), seed);
    clock.Advance(1);
    EXPECT_NE(Real("randomise", {}), static_cast<double>(seed));
    Timing_InstallSource(nullptr);
}
