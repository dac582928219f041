#include "Files/Support/Support_Murmur.h"

#include <cstring>

namespace {

constexpr uint32_t kC1 = 0xCC9E2D51u;
constexpr uint32_t kC2 = 0x1B873593u;

inline uint32_t RotateLeft(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

inline uint32_t MixBlock(uint32_t k) {
    k *= kC1;
    k = RotateLeft(k, 15);
    return k * kC2;
}

inline uint32_t FinalMix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

uint32_t MurmurHash3_32(const void* bytes, int32_t count, uint32_t seed) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    if (count < 0) count = 0;
    uint32_t h = seed;
    int32_t blocks = count / 4;
    for (int32_t i = 0; i < blocks; ++i) {
        uint32_t k;
        std::memcpy(&k, data + i * 4, 4);  // blocks are read little-endian, unaligned
        h ^= MixBlock(k);
        h = RotateLeft(h, 13);
        h = h * 5 + 0xE6546B64u;
    }
    const unsigned char* tail = data + blocks * 4;
    uint32_t k = 0;
    switch (count & 3) {
        case 3: k ^= uint32_t(tail[2]) << 16; [[fallthrough]];
        case 2: k ^= uint32_t(tail[1]) << 8; [[fallthrough]];
        case 1:
            k ^= tail[0];
            h ^= MixBlock(k);
    }
    h ^= static_cast<uint32_t>(count);
    return FinalMix(h);
}

uint32_t String_Hash(const char* text) {
    return MurmurHash3_32(text, text ? static_cast<int32_t>(std::strlen(text)) : 0, 0);
}
