#include "Files/Support/Support_Base64.h"

#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int SextetOf(char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+') return 62;
    if (ch == '/') return 63;
    return -1;
}

}  // namespace

void Base64_Encode(const void* bytes, int32_t count, char* output) {
    const auto* in = static_cast<const unsigned char*>(bytes);
    char* out = output;
    int32_t i = 0;
    for (; i + 3 <= count; i += 3) {
        uint32_t group = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = kAlphabet[(group >> 6) & 63];
        *out++ = kAlphabet[group & 63];
    }
    int32_t rest = count - i;
    if (rest > 0) {
        uint32_t group = uint32_t(in[i]) << 16;
        if (rest == 2) group |= uint32_t(in[i + 1]) << 8;
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
}

int32_t Base64_Decode(const char* text, void* output, int32_t size) {
    auto* out = static_cast<unsigned char*>(output);
    int32_t written = 0;
    if (size <= 0) return 0;
    uint32_t bits = 0;
    int pendingBits = 0;
    for (const char* p = text; p && *p != '\0'; ++p) {
        int sextet = SextetOf(*p);
        if (sextet < 0) break;  // '=' and any foreign character end the data
        bits = (bits << 6) | uint32_t(sextet);
        pendingBits += 6;
        if (pendingBits >= 8) {
            pendingBits -= 8;
            if (written >= size - 1) break;
            out[written++] = static_cast<unsigned char>(bits >> pendingBits);
        }
    }
    out[written] = '\0';
    return written;
}

int32_t Base64_DecodedLength(const char* text) {
    if (!text) return 0;
    int32_t length = static_cast<int32_t>(std::strlen(text));
    if (length == 0) return 0;
    int32_t lastGroup = (length - 1) / 4 * 4;
    int32_t total = lastGroup / 4 * 3;
    for (int32_t i = lastGroup + 1; i < length; ++i) {
        if (SextetOf(text[i]) >= 0) ++total;
    }
    return total;
}
