// The key stream that scrambles the two texts of a skeletal sprite record (its skeleton JSON
// and its atlas). The writer adds each key byte, the loader subtracts it; the stream starts at
// kSkeletonScrambleSeed and moves on after every byte by key = key * 5 + 0x3B (mod 256).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint8_t kSkeletonScrambleSeed = 0x5A;

inline uint8_t SkeletonScramble_Next(uint8_t key) { return uint8_t(key * 5u + 0x3Bu); }

inline void SkeletonScramble_Apply(uint8_t* text, size_t length) {
    uint8_t key = kSkeletonScrambleSeed;
    for (size_t i = 0; i < length; ++i, key = SkeletonScramble_Next(key)) text[i] = uint8_t(text[i] + key);
}

inline void SkeletonScramble_Undo(uint8_t* text, size_t length) {
    uint8_t key = kSkeletonScrambleSeed;
    for (size_t i = 0; i < length; ++i, key = SkeletonScramble_Next(key)) text[i] = uint8_t(text[i] - key);
}
