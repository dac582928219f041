// The engine's CRC-32 register: the reflected CRC of polynomial 0xEDB88320, started at
// 0xFFFFFFFF and handed out without the closing complement (so it is the bitwise complement of
// the standard CRC-32 of the same bytes). Map keys, buffers and reliable UDP use it.
#pragma once

#include <cstddef>
#include <cstdint>

// The register's starting value.
constexpr uint32_t kCrc32Start = 0xFFFFFFFFu;

uint32_t Crc32_Bytes(const void* bytes, size_t length);
// Continues a register over more bytes: Crc32_Bytes of a whole equals Crc32_Update of its
// pieces in order, starting from kCrc32Start.
uint32_t Crc32_Update(uint32_t crc, const void* bytes, size_t length);
// The register over a text up to its terminating zero; a missing text gives 0xFFFFFFFF.
uint32_t Crc32_String(const char* text);
