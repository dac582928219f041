// MD5 and SHA-1 digests with small caller-owned contexts (no shared state: any thread may use
// its own context). The block transforms come from the message-digest library; buffering,
// length counting, padding and the misuse flags are the engine's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SHA1Context {
    uint32_t hash[5];      // H0-H4: the intermediate and, once finished, the final digest
    uint32_t lengthLow;    // the message length in bits so far, a 64-bit count in two words
    uint32_t lengthHigh;
    uint8_t block[64];     // the message block being filled
    int32_t blockIndex;    // bytes used in block
    int32_t computed;      // set once the digest has been finished
    int32_t corrupted;     // set when the context was misused or the length overflowed
};

struct MD5Context {
    uint32_t countLow;     // the message length in bits, a 64-bit count in two words
    uint32_t countHigh;
    uint32_t state[4];     // A-D
    uint8_t buffer[64];    // the block being filled
    uint8_t digest[16];    // the result after finishing: the state words little-endian
};

void SHA1_Init(SHA1Context* context);
// Appends bytes. On a finished or corrupted context, or when the 64-bit bit count would wrap,
// the context becomes corrupted instead.
void SHA1_Update(SHA1Context* context, const uint8_t* bytes, size_t count);
// Pads and finishes the digest the first time; false (hash left as it was) when corrupted.
bool SHA1_Final(SHA1Context* context);
// The five hash words as 40 lowercase hexadecimal digits.
std::string SHA1_HexText(const SHA1Context& context);
// The 20 digest bytes, each word most significant byte first.
void SHA1_DigestBytes(const SHA1Context& context, uint8_t bytes[20]);

void MD5_Init(MD5Context* context);
void MD5_Update(MD5Context* context, const uint8_t* bytes, size_t count);
void MD5_Final(MD5Context* context);
// The 16 digest bytes as 32 lowercase hexadecimal digits.
std::string MD5_HexText(const MD5Context& context);
