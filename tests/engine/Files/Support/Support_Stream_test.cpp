#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "Files/Support/Support_Stream.h"

TEST(CStream, ConstructorAllocatesTheCapacity) {
    CStream empty(0);
    EXPECT_EQ(empty.m_bytes, nullptr);
    EXPECT_EQ(empty.m_capacity, 0);

    CStream stream(16);
    ASSERT_NE(stream.m_bytes, nullptr);
    EXPECT_EQ(stream.m_capacity, 16);
    EXPECT_EQ(stream.m_position, 0);
    EXPECT_FALSE(stream.m_external);
    stream.m_position = 5;
    stream.Free();
    EXPECT_EQ(stream.m_bytes, nullptr);
    EXPECT_EQ(stream.m_capacity, 0);
    EXPECT_EQ(stream.m_position, 0);
}

TEST(CStream, ReadHexTakesTheLeadingPairsInEitherCase) {
    CStream stream(4);
    stream.m_position = 3;
    stream.ReadHex("01aBFf7g99");
    ASSERT_EQ(stream.m_capacity, 3);
    EXPECT_EQ(stream.m_position, 0);
    EXPECT_EQ(stream.m_bytes[0], 0x01);
    EXPECT_EQ(stream.m_bytes[1], 0xAB);
    EXPECT_EQ(stream.m_bytes[2], 0xFF);

    stream.ReadHex("ABC");  // the lone last digit is not a pair
    ASSERT_EQ(stream.m_capacity, 1);
    EXPECT_EQ(stream.m_bytes[0], 0xAB);

    stream.ReadHex("zz");
    EXPECT_EQ(stream.m_capacity, 0);
    EXPECT_EQ(stream.m_bytes, nullptr);
}

TEST(CStream, ReadHexNeverResizesSomeoneElsesBytes) {
    uint8_t outside[2] = {7, 7};
    CStream stream(0);
    stream.m_external = true;
    stream.m_bytes = outside;
    stream.m_capacity = 2;
    stream.ReadHex("0A0B0C");
    EXPECT_FALSE(stream.m_external);
    ASSERT_NE(stream.m_bytes, outside);
    EXPECT_EQ(stream.m_capacity, 3);
    EXPECT_EQ(stream.m_bytes[2], 0x0C);
    EXPECT_EQ(outside[0], 7);

    CStream viewer(0);
    viewer.m_external = true;
    viewer.m_bytes = outside;
    viewer.m_capacity = 2;
    viewer.Free();  // forgets the bytes without freeing them
    EXPECT_EQ(viewer.m_bytes, nullptr);
}

namespace {

// A zlib stream of the text.
std::vector<uint8_t> ZlibOf(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
    packed.resize(size);
    return packed;
}

std::string StreamText(const CStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.m_bytes), static_cast<size_t>(stream.m_capacity));
}

}  // namespace

TEST(CStreamInflate, LengthWordSelectsTheCompressedBytes) {
    const std::string text(40000, 'q');  // more than one 16 KB window of output
    const std::vector<uint8_t> packed = ZlibOf(text);

    // Position at the end: the whole stream from byte 0.
    CStream whole(0);
    whole.Write(packed.data(), static_cast<int64_t>(packed.size()));
    std::unique_ptr<CStream> inflated(ZDecompressStream(&whole));
    ASSERT_NE(inflated, nullptr);
    EXPECT_TRUE(StreamText(*inflated) == text);
    EXPECT_EQ(inflated->m_position, 0);
    EXPECT_EQ(whole.m_position, whole.m_capacity);

    // A length word: the bytes after it, and the position behind them.
    CStream framed(0);
    framed.WriteInt32(static_cast<int32_t>(packed.size()));
    framed.Write(packed.data(), static_cast<int64_t>(packed.size()));
    framed.WriteInt32(99);
    framed.Seek(0, 0);
    inflated.reset(ZDecompressStream(&framed));
    ASSERT_NE(inflated, nullptr);
    EXPECT_TRUE(StreamText(*inflated) == text);
    EXPECT_EQ(framed.m_position, 4 + static_cast<int64_t>(packed.size()));
    EXPECT_EQ(framed.ReadInt32(), 99);

    // Four zero bytes: the whole stream from byte 0, which is no zlib stream here.
    CStream zeroLength(0);
    zeroLength.WriteInt32(0);
    zeroLength.Write(packed.data(), static_cast<int64_t>(packed.size()));
    zeroLength.Seek(0, 0);
    EXPECT_EQ(ZDecompressStream(&zeroLength), nullptr);
}

TEST(CStreamInflate, DamagedInputGivesNothing) {
    const std::vector<uint8_t> packed = ZlibOf("some text to pack");
    // A length word claiming more than is there is never followed.
    for (int32_t length : {int32_t(packed.size()) + 1, 0x7FFFFFFF, -8}) {
        CStream stream(0);
        stream.WriteInt32(length);
        stream.Write(packed.data(), static_cast<int64_t>(packed.size()));
        stream.Seek(0, 0);
        EXPECT_EQ(ZDecompressStream(&stream), nullptr) << length;
    }
    // Cut short, or corrupted inside.
    CStream cut(0);
    cut.Write(packed.data(), static_cast<int64_t>(packed.size()) - 3);
    CStream out(0);
    cut.Seek(0, 0);
    EXPECT_EQ(Zlib_InflateStream(&cut, &out), -3);
    std::vector<uint8_t> corrupt = packed;
    corrupt[4] ^= 0xFF;
    CStream bad(0);
    bad.Write(corrupt.data(), static_cast<int64_t>(corrupt.size()));
    bad.Seek(0, 0);
    EXPECT_EQ(Zlib_InflateStream(&bad, &out), Z_DATA_ERROR);
}
