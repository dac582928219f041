#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Files/Support/Support_Random.h"

namespace {

// WELL512a written out plainly, word by word as the generator is defined, to check the
// engine's implementation against.
struct PlainWell512 {
    uint32_t s[16];
    int i = 0;

    explicit PlainWell512(uint32_t seed) {
        uint32_t x = seed;
        for (int n = 0; n < 16; ++n) {
            x = (x * 214013u + 2531011u) >> 16;
            s[n] = x;
        }
    }

    uint32_t Next() {
        uint32_t a = s[i];
        uint32_t c = s[(i + 13) % 16];
        uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
        c = s[(i + 9) % 16];
        c = c ^ (c >> 11);
        a = b ^ c;
        s[i] = a;
        uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
        i = (i + 15) % 16;
        a = s[i];
        s[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
        return s[i];
    }
};

}  // namespace

// Each test case runs in its own process, so the generator starts from its start state here.
TEST(Random, FreshProcessHoldsTheStateOfSeedZero) {
    EXPECT_EQ(Random_GetSeed(), 0u);
    const uint32_t expected[] = {0xCF0C5FECu, 0xE6E40FCEu, 0x4D8D590Eu, 0xEE447205u, 0x8CA676E8u};
    for (uint32_t value : expected) EXPECT_EQ(Random_Next(), value);
    Random_SetSeed(0);
    for (uint32_t value : expected) EXPECT_EQ(Random_Next(), value);
}

TEST(Random, SequenceFollowsWell512aFromTheSeed) {
    for (uint32_t seed : {0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(Random_SetSeed(seed), seed);
        EXPECT_EQ(Random_GetSeed(), seed);
        PlainWell512 plain(seed);
        for (int n = 0; n < 200; ++n) ASSERT_EQ(Random_Next(), plain.Next()) << "draw " << n;
    }
}

TEST(Random, FixedValuesAfterSeeding) {
    Random_SetSeed(12345);
    EXPECT_EQ(Random_Next(), 0x9F2E1BC8u);
    EXPECT_EQ(Random_Next(), 0xEA6D9B00u);
    EXPECT_EQ(Random_Next(), 0x3610B680u);
    Random_SetSeed(0xFFFFFFFFu);
    EXPECT_EQ(Random_Next(), 0x012963B2u);
    EXPECT_EQ(Random_Next(), 0xD56008E0u);
}

TEST(Random, BelowTakesTheModuloOfTheMagnitude) {
    Random_SetSeed(77);
    PlainWell512 plain(77);
    for (int n = 0; n < 500; ++n) {
        int32_t value = Random_Below(-5);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 4);
        ASSERT_EQ(static_cast<uint32_t>(value), plain.Next() % 5u);
    }
    for (int n = 0; n < 100; ++n) {
        int32_t value = Random_Below(INT32_MIN);
        ASSERT_GE(value, 0);
        ASSERT_EQ(static_cast<uint32_t>(value), plain.Next() % 0x80000000u);
    }
    EXPECT_EQ(Random_Below(0), 0);
}

TEST(Random, RealScalesTheNextValue) {
    Random_SetSeed(9);
    PlainWell512 plain(9);
    for (int n = 0; n < 200; ++n) {
        double unit = Random_Real(1.0);
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        ASSERT_EQ(unit, plain.Next() / 4294967296.0);
        double scaled = Random_Real(32767.0);
        ASSERT_EQ(scaled, plain.Next() / 4294967296.0 * 32767.0);
    }
}
