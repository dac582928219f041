// The engine's byte hash: MurmurHash3, x86 32-bit variant. Every string-keyed table hashes
// its keys with String_Hash.
#pragma once

#include <cstdint>

uint32_t MurmurHash3_32(const void* bytes, int32_t count, uint32_t seed);
// MurmurHash3_32 of a NUL-terminated text's bytes (without the NUL), seed 0.
uint32_t String_Hash(const char* text);
