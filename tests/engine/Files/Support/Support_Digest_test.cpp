#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/Support/Support_Digest.h"

namespace {

struct DigestVector {
    std::string message;
    int repeat;
    const char* md5;
    const char* sha1;
};

std::string DigestTestMD5(const std::vector<uint8_t>& bytes, size_t piece) {
    MD5Context context;
    MD5_Init(&context);
    for (size_t at = 0; at < bytes.size(); at += piece) {
        MD5_Update(&context, bytes.data() + at, std::min(piece, bytes.size() - at));
    }
    MD5_Final(&context);
    return MD5_HexText(context);
}

std::string DigestTestSHA1(const std::vector<uint8_t>& bytes, size_t piece) {
    SHA1Context context;
    SHA1_Init(&context);
    for (size_t at = 0; at < bytes.size(); at += piece) {
        SHA1_Update(&context, bytes.data() + at, std::min(piece, bytes.size() - at));
    }
    EXPECT_TRUE(SHA1_Final(&context));
    return SHA1_HexText(context);
}

std::vector<uint8_t> DigestTestRepeat(const std::string& message, int repeat) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < repeat; ++i) bytes.insert(bytes.end(), message.begin(), message.end());
    return bytes;
}

// Bytes (i * 7) mod 256 of the given length: lengths around the padding boundaries.
std::vector<uint8_t> DigestTestPattern(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

}  // namespace

// The published test suites (MD5 of RFC 1321, SHA-1 of RFC 3174) plus their digests under the
// other algorithm; every message is fed whole, byte by byte and in uneven pieces.
TEST(Digest, PublishedVectorsInAnyPieces) {
    const DigestVector vectors[] = {
        {"", 1, "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"a", 1, "0cc175b9c0f1b6a831c399e269772661", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
        {"abc", 1, "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", 1, "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdefghijklmnopqrstuvwxyz", 1, "c3fcd3d76192e4007dfb496cca67e13b",
         "32d10c7b8cf96570ca04ce37f2a19d84240d3a89"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1,
         "d174ab98d277d9f5a5611c2c9f419d9f", "761c457bf73b14d27e9e9265c46f4b4dda11f940"},
        {"1234567890", 8, "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1, "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"0123456701234567012345670123456701234567012345670123456701234567", 10,
         "ffeaeb581c29c85301f6d7252808fa3d", "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
        {"a", 1000000, "7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const DigestVector& v : vectors) {
        const std::vector<uint8_t> bytes = DigestTestRepeat(v.message, v.repeat);
        for (size_t piece : {bytes.size() + 1, size_t{1}, size_t{13}, size_t{64}}) {
            EXPECT_EQ(DigestTestMD5(bytes, piece), v.md5) << v.message << " piece " << piece;
            EXPECT_EQ(DigestTestSHA1(bytes, piece), v.sha1) << v.message << " piece " << piece;
        }
    }
}

// Messages that fill the last block to just below, at and past the length field: 55 bytes pad
// into one block, 56 and 64 into two, 119 and 120 across the third.
TEST(Digest, PaddingAroundTheLengthField) {
    struct PaddingCase {
        size_t length;
        const char* md5;
        const char* sha1;
    };
    const PaddingCase cases[] = {
        {55, "8d24280288a696559fd8d5aa1b6d8c6e", "aecd1643c9903b9bae8cb94f53c50f8a4e18605b"},
        {56, "ef2c72b7254c92459e498eddd4ace573", "f5d65c621c02cc8e785159feff8088e3072da1bc"},
        {63, "c4c8c6d513f4e1604eb18508a1769364", "4952f0fe097e4d6410ae9eab4855aa836caf3bff"},
        {64, "a2fcb39a253b9b785b1f97518fa37683", "1e17ae1fc093e5daca033553c97a5192ca164486"},
        {65, "e49fe82d0bb12967a196c85de313e446", "ac44f5dbe3e9b5d2733fc9537fcad715c3c20bc3"},
        {119, "1640deea49ebb258ec6ede18d4b2d2d7", "b4a4e69060d0b1e7e8ebbf7041a4211c63438b57"},
        {120, "05f879f7b542a7ebf0605adff67d4423", "b651390c2996406336a3f6647e4b590c18cdd6f8"},
    };
    for (const PaddingCase& c : cases) {
        const std::vector<uint8_t> bytes = DigestTestPattern(c.length);
        for (size_t piece : {c.length, size_t{1}, size_t{50}}) {
            EXPECT_EQ(DigestTestMD5(bytes, piece), c.md5) << c.length << " piece " << piece;
            EXPECT_EQ(DigestTestSHA1(bytes, piece), c.sha1) << c.length << " piece " << piece;
        }
    }
}

TEST(Digest, SHA1DigestBytesAreTheWordsMostSignificantByteFirst) {
    SHA1Context context;
    SHA1_Init(&context);
    SHA1_Update(&context, reinterpret_cast<const uint8_t*>("abc"), 3);
    ASSERT_TRUE(SHA1_Final(&context));
    uint8_t bytes[20];
    SHA1_DigestBytes(context, bytes);
    const uint8_t expected[20] = {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                                  0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 20), std::vector<uint8_t>(expected, expected + 20));
}

// Misuse marks the context corrupted: finishing then fails and the hash words stay as they were.
TEST(Digest, SHA1MisuseCorruptsTheContext) {
    const uint8_t byte = 'x';
    struct MisuseCase {
        const char* what;
        void (*prepare)(SHA1Context*);
        bool corrupted;
    };
    const MisuseCase cases[] = {
        {"update after finishing",
         [](SHA1Context* c) {
             SHA1_Final(c);
         },
         true},
        {"bit count wraps past 2^64",
         [](SHA1Context* c) {
             c->lengthLow = 0xFFFFFFF8u;
             c->lengthHigh = 0xFFFFFFFFu;
         },
         true},
        {"bit count just below the wrap", [](SHA1Context* c) { c->lengthHigh = 0xFFFFFFFFu; }, false},
    };
    for (const MisuseCase& c : cases) {
        SHA1Context context;
        SHA1_Init(&context);
        c.prepare(&context);
        const bool wasComputed = context.computed != 0;
        uint32_t before[5];
        std::copy(context.hash, context.hash + 5, before);
        SHA1_Update(&context, &byte, 1);
        EXPECT_EQ(context.corrupted != 0, c.corrupted) << c.what;
        if (!c.corrupted) continue;
        SHA1_Update(&context, &byte, 0);  // a count of 0 changes nothing
        EXPECT_FALSE(SHA1_Final(&context)) << c.what;
        EXPECT_TRUE(std::equal(before, before + 5, context.hash)) << c.what;
        EXPECT_EQ(context.computed != 0, wasComputed) << c.what;
    }
}

TEST(Digest, SHA1FinishingTwiceKeepsTheDigest) {
    SHA1Context context;
    SHA1_Init(&context);
    ASSERT_TRUE(SHA1_Final(&context));
    ASSERT_TRUE(SHA1_Final(&context));
    EXPECT_EQ(SHA1_HexText(context), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}
