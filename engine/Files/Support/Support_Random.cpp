#include "Files/Support/Support_Random.h"

namespace {

constexpr int kStateWords = 16;

struct RandomState {
    uint32_t words[kStateWords];
    uint32_t index;
    uint32_t lastSeed;
};

// Fills the state words from a seed with the classic linear congruential step.
void FillState(RandomState& state, uint32_t seed) {
    uint32_t x = seed;
    for (uint32_t& word : state.words) {
        x = (x * 214013u + 2531011u) >> 16;
        word = x;
    }
    state.index = 0;
}

RandomState MakeStartState() {
    RandomState state{};
    FillState(state, 0);
    return state;
}

// At process start the generator holds the state of seed 0, without a seed being recorded.
RandomState g_random = MakeStartState();

}  // namespace

uint32_t Random_SetSeed(uint32_t seed) {
    g_random.lastSeed = seed;
    FillState(g_random, seed);
    return seed;
}

uint32_t Random_GetSeed() { return g_random.lastSeed; }

uint32_t Random_Next() {
    uint32_t* s = g_random.words;
    uint32_t i = g_random.index;
    uint32_t a = s[i];
    uint32_t c = s[(i + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s[(i + 9) & 15];
    c ^= c >> 11;
    a = s[i] = b ^ c;
    uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
    i = (i + 15) & 15;
    a = s[i];
    s[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    g_random.index = i;
    return s[i];
}

int32_t Random_Below(int32_t n) {
    // |n| computed unsigned so that INT32_MIN does not overflow; n = 0 would divide by zero.
    uint32_t range = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    if (range == 0) return 0;
    return static_cast<int32_t>(Random_Next() % range);
}

double Random_Real(double x) {
    double unit = static_cast<double>(Random_Next()) * (1.0 / 4294967296.0);
    return x == 1.0 ? unit : unit * x;
}
