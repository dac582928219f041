// Random builtins. All of them draw from the engine's single generator, so a seed given to
// random_set_seed reproduces every later draw of the game.
#include <cmath>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_MathBuiltins.h"
#include "Files/Support/Support_Random.h"
#include "Files/Support/Support_Timing.h"

namespace {

// A non-negative 63-bit number from two draws: the second gives the high bits.
uint64_t Draw63Bits() {
    const uint64_t low = Random_Next();
    const uint64_t high = Random_Next() & 0x7FFFFFFFu;
    return (high << 32) | low;
}

// A uniform value from 0 towards the bound, bound excluded, on the side of zero that negative
// asks for. The magnitude is unsigned so that bounds of 2^63 and beyond the int64 range on the
// negative side need no overflowing arithmetic; a magnitude of 0 stands for 2^64.
int64_t DrawBelowMagnitude(uint64_t magnitude, bool negative) {
    const uint64_t r = Draw63Bits();
    const uint64_t v = magnitude == 0 ? r : r % magnitude;
    return negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

uint64_t Magnitude(int64_t n) {
    return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

// 0..n for n >= 0, n..0 for negative n: the bound is n + 1 or n - 1.
int64_t IRandom(int64_t n) {
    return DrawBelowMagnitude(Magnitude(n) + 1, n < 0);
}

// min(a, b) .. max(a, b): the bound (hi - lo) + 1 is formed unsigned, so the whole int64 range
// is a bound of 2^64.
int64_t IRandomRange(int64_t a, int64_t b) {
    const int64_t lo = a < b ? a : b;
    const int64_t hi = a < b ? b : a;
    const uint64_t bound = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
    const uint64_t offset = static_cast<uint64_t>(DrawBelowMagnitude(bound, false));
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + offset);
}

double RandomRange(double a, double b) {
    const double lo = a < b ? a : b;
    const double hi = a < b ? b : a;
    return lo + Random_Real(1.0) * (hi - lo);
}

void Choose(RValue* result, int32_t argc, RValue* args) {
    if (argc <= 0) {
        Builtin_ReturnReal(result, 0.0);
        return;
    }
    const float drawn = static_cast<float>(Random_Below(argc));
    int32_t k = static_cast<int32_t>(std::floor(drawn));
    if (k > argc - 1) k = argc - 1;
    RValue_CopyAssign(result, &args[k]);
}

}  // namespace

int64_t Random_Int64Below(int64_t n) {
    if (n == 0) {
        Draw63Bits();
        return 0;
    }
    return DrawBelowMagnitude(Magnitude(n), n < 0);
}

QK_BUILTIN(F_random) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Math_RandomDirect(QKGetReal(a.Values(), 0)));
}

QK_BUILTIN(F_random_range) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, RandomRange(QKGetReal(a.Values(), 0), QKGetReal(a.Values(), 1)));
}

QK_BUILTIN(F_irandom) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, static_cast<double>(IRandom(QKGetInt64(a.Values(), 0))));
}

QK_BUILTIN(F_irandom_range) {
    CBuiltinArgs<2> a(argc, args);
    const int64_t from = QKGetInt64(a.Values(), 0);
    const int64_t to = QKGetInt64(a.Values(), 1);
    Builtin_ReturnReal(result, static_cast<double>(IRandomRange(from, to)));
}

QK_BUILTIN(F_random_set_seed) {
    CBuiltinArgs<1> a(argc, args);
    Random_SetSeed(QKGetUint32(a.Values(), 0));
    Builtin_ReturnReal(result, 0.0);
}

QK_BUILTIN(F_random_get_seed) { Builtin_ReturnReal(result, static_cast<double>(Random_GetSeed())); }

QK_BUILTIN(F_randomize) {
    // The clock's raw start reading plus the microseconds since then, folded to 32 bits.
    const uint64_t t = static_cast<uint64_t>(Timing_GetMicroseconds()) +
                       static_cast<uint64_t>(Timing_GetStartReading());
    const uint32_t lo = static_cast<uint32_t>(t);
    const uint32_t hi = static_cast<uint32_t>(t >> 32);
    const uint32_t seed = (lo + hi) ^ (lo >> 16) ^ (lo << 16);
    Random_SetSeed(seed);
    Builtin_ReturnReal(result, static_cast<double>(seed));
}

QK_BUILTIN(F_choose) { Choose(result, argc, args); }

// ---- Direct entry points ----

double Math_RandomDirect(double x) { return Random_Real(1.0) * x; }

double Math_RandomRangeDirect(double a, double b) { return RandomRange(a, b); }

double Math_IRandomDirect(int64_t n) {
    const double bound = static_cast<double>(n) + (n >= 0 ? 1.0 : -1.0);
    return static_cast<double>(Random_Int64Below(Real_TruncateToInt64(bound)));
}

double Math_IRandomRangeDirect(int64_t a, int64_t b) {
    return static_cast<double>(IRandomRange(a, b));
}

RValue* Math_ChooseDirect(RValue* result, int32_t count, RValue** values) {
    std::vector<RValue> copies = Builtin_ContiguousCopies(count, values);
    Choose(result, count, copies.data());
    return result;
}
