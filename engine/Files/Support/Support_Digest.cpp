#include "Files/Support/Support_Digest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Files/Support/Support_DigestBlocks.h"

namespace {

constexpr size_t kDigestBlockSize = 64;
// Where the 64-bit bit count starts in the last block.
constexpr size_t kDigestLengthOffset = 56;

uint64_t DigestJoinWords(uint32_t low, uint32_t high) { return (static_cast<uint64_t>(high) << 32) | low; }

void SHA1StoreBitCount(SHA1Context* context, uint64_t bits) {
    context->lengthLow = static_cast<uint32_t>(bits);
    context->lengthHigh = static_cast<uint32_t>(bits >> 32);
}

void SHA1ProcessBlock(SHA1Context* context) {
    DigestBlocks_SHA1Transform(context->hash, context->block);
    context->blockIndex = 0;
}

}  // namespace

void SHA1_Init(SHA1Context* context) {
    DigestBlocks_SHA1Initial(context->hash);
    context->lengthLow = 0;
    context->lengthHigh = 0;
    context->blockIndex = 0;
    context->computed = 0;
    context->corrupted = 0;
}

void SHA1_Update(SHA1Context* context, const uint8_t* bytes, size_t count) {
    if (count == 0) return;
    if (context->computed != 0 || context->corrupted != 0) {
        context->corrupted = 1;
        return;
    }
    uint64_t bits = DigestJoinWords(context->lengthLow, context->lengthHigh);
    while (count > 0) {
        // Bytes that still fit before the bit count wraps past 2^64 (at least 1: the count
        // is a multiple of 8 and below 2^64).
        const uint64_t bytesBeforeWrap = ((~bits) >> 3) + 1;
        const size_t room = kDigestBlockSize - static_cast<size_t>(context->blockIndex);
        const size_t take = static_cast<size_t>(std::min<uint64_t>({count, room, bytesBeforeWrap}));
        std::memcpy(context->block + context->blockIndex, bytes, take);
        context->blockIndex += static_cast<int32_t>(take);
        bits += static_cast<uint64_t>(take) * 8;
        bytes += take;
        count -= take;
        if (take == bytesBeforeWrap) {
            context->corrupted = 1;
            break;
        }
        if (static_cast<size_t>(context->blockIndex) == kDigestBlockSize) SHA1ProcessBlock(context);
    }
    SHA1StoreBitCount(context, bits);
}

bool SHA1_Final(SHA1Context* context) {
    if (context->corrupted != 0) return false;
    if (context->computed != 0) return true;
    uint8_t* block = context->block;
    block[context->blockIndex++] = 0x80;
    if (static_cast<size_t>(context->blockIndex) > kDigestLengthOffset) {
        std::memset(block + context->blockIndex, 0, kDigestBlockSize - context->blockIndex);
        SHA1ProcessBlock(context);
    }
    std::memset(block + context->blockIndex, 0, kDigestLengthOffset - context->blockIndex);
    const uint32_t words[2] = {context->lengthHigh, context->lengthLow};
    for (int word = 0; word < 2; ++word) {
        for (int byte = 0; byte < 4; ++byte) {
            block[kDigestLengthOffset + word * 4 + byte] = static_cast<uint8_t>(words[word] >> (24 - 8 * byte));
        }
    }
    SHA1ProcessBlock(context);
    context->computed = 1;
    return true;
}

void SHA1_DigestBytes(const SHA1Context& context, uint8_t bytes[20]) {
    for (int word = 0; word < 5; ++word) {
        for (int byte = 0; byte < 4; ++byte) {
            bytes[word * 4 + byte] = static_cast<uint8_t>(context.hash[word] >> (24 - 8 * byte));
        }
    }
}

std::string SHA1_HexText(const SHA1Context& context) {
    char text[41];
    for (int word = 0; word < 5; ++word) {
        std::snprintf(text + word * 8, sizeof(text) - word * 8, "%08x", context.hash[word]);
    }
    return std::string(text, 40);
}

void MD5_Init(MD5Context* context) {
    context->countLow = 0;
    context->countHigh = 0;
    DigestBlocks_MD5Initial(context->state);
}

void MD5_Update(MD5Context* context, const uint8_t* bytes, size_t count) {
    if (count == 0) return;  // an empty message may come without a buffer
    const size_t used = (context->countLow >> 3) % kDigestBlockSize;
    const uint64_t bits = DigestJoinWords(context->countLow, context->countHigh) + static_cast<uint64_t>(count) * 8;
    context->countLow = static_cast<uint32_t>(bits);
    context->countHigh = static_cast<uint32_t>(bits >> 32);
    size_t done = 0;
    const size_t room = kDigestBlockSize - used;
    if (count >= room) {
        std::memcpy(context->buffer + used, bytes, room);
        DigestBlocks_MD5Transform(context->state, context->buffer);
        for (done = room; done + kDigestBlockSize <= count; done += kDigestBlockSize) {
            DigestBlocks_MD5Transform(context->state, bytes + done);
        }
        std::memcpy(context->buffer, bytes + done, count - done);
        return;
    }
    std::memcpy(context->buffer + used, bytes, count);
}

void MD5_Final(MD5Context* context) {
    uint8_t length[8];
    const uint32_t words[2] = {context->countLow, context->countHigh};
    for (int word = 0; word < 2; ++word) {
        for (int byte = 0; byte < 4; ++byte) length[word * 4 + byte] = static_cast<uint8_t>(words[word] >> (8 * byte));
    }
    // 0x80 and zero bytes up to 56 mod 64: 1 to 64 bytes of padding.
    static const uint8_t kMD5Padding[kDigestBlockSize] = {0x80};
    const size_t used = (context->countLow >> 3) % kDigestBlockSize;
    const size_t padding = used < kDigestLengthOffset ? kDigestLengthOffset - used : kDigestBlockSize + kDigestLengthOffset - used;
    MD5_Update(context, kMD5Padding, padding);
    MD5_Update(context, length, sizeof(length));
    for (int word = 0; word < 4; ++word) {
        for (int byte = 0; byte < 4; ++byte) {
            context->digest[word * 4 + byte] = static_cast<uint8_t>(context->state[word] >> (8 * byte));
        }
    }
}

std::string MD5_HexText(const MD5Context& context) {
    char text[33];
    for (int i = 0; i < 16; ++i) std::snprintf(text + i * 2, sizeof(text) - i * 2, "%02x", context.digest[i]);
    return std::string(text, 32);
}
