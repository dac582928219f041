#include "Files/Support/Support_Crc32.h"

#include <array>
#include <cstring>

namespace {

// Slicing by eight: table k gives the register change of a byte followed by k zero bytes, so
// eight bytes (a map key's number) cost eight lookups and no loop-carried byte chain.
using Crc32Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Crc32Tables MakeCrc32Tables() {
    Crc32Tables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n) {
        for (size_t k = 1; k < 8; ++k) tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFFu];
    }
    return tables;
}

constexpr Crc32Tables kCrc32Tables = MakeCrc32Tables();

uint32_t Crc32Byte(uint32_t crc, uint8_t byte) { return (crc >> 8) ^ kCrc32Tables[0][(crc ^ byte) & 0xFFu]; }

}  // namespace

uint32_t Crc32_Bytes(const void* bytes, size_t length) { return Crc32_Update(kCrc32Start, bytes, length); }

uint32_t Crc32_Update(uint32_t crc, const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (; length >= 8; length -= 8, p += 8) {
        uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 4);
        low ^= crc;  // little-endian: the register meets the first four bytes
        crc = kCrc32Tables[7][low & 0xFF] ^ kCrc32Tables[6][(low >> 8) & 0xFF] ^ kCrc32Tables[5][(low >> 16) & 0xFF] ^
              kCrc32Tables[4][low >> 24] ^ kCrc32Tables[3][high & 0xFF] ^ kCrc32Tables[2][(high >> 8) & 0xFF] ^
              kCrc32Tables[1][(high >> 16) & 0xFF] ^ kCrc32Tables[0][high >> 24];
    }
    for (; length > 0; --length, ++p) crc = Crc32Byte(crc, *p);
    return crc;
}

uint32_t Crc32_String(const char* text) {
    if (text == nullptr) return 0xFFFFFFFFu;
    return Crc32_Bytes(text, std::strlen(text));
}
