#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_String.h"
#include "Platform/MemoryManager.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

std::vector<uint8_t> BulkBytes(const IBuffer& buffer) {
    return std::vector<uint8_t>(buffer.m_data, buffer.m_data + buffer.m_size);
}

void BulkSetBytes(IBuffer& buffer, const std::string& bytes) {
    std::memcpy(buffer.m_data, bytes.data(), bytes.size());
    buffer.m_used = static_cast<int32_t>(bytes.size());
}

std::string BulkText(const RValue& value) { return RValue_GetCStringOrEmpty(&value); }

}  // namespace

TEST(BufferCopyRule, DestinationTypesDecideWhereTheBytesGo) {
    const uint8_t source[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const struct {
        const char* what;
        int32_t type, size, sourceOffset, count, offset;
        int32_t end;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"fixed keeps what fits", BUFFER_FIXED, 8, 0, 10, 4, 8, {0, 0, 0, 0, 1, 2, 3, 4}},
        {"grow takes the whole count", BUFFER_GROW, 8, 0, 10, 4, 14, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"wrap continues at the start", BUFFER_WRAP, 8, 0, 5, 6, 3, {3, 4, 5, 0, 0, 0, 1, 2}},
        {"negative offset counts as 0", BUFFER_FIXED, 4, 0, 2, -3, 2, {1, 2, 0, 0}},
        {"source offset clamped, count cut", BUFFER_FIXED, 4, 8, -1, 0, 2, {9, 10, 0, 0}},
        {"offset past a fixed end", BUFFER_FIXED, 4, 0, 2, 4, -1, {0, 0, 0, 0}},
        {"fixed buffer without bytes", BUFFER_FIXED, 0, 0, 2, 0, -1, {}},
    };
    for (const auto& c : cases) {
        Buffer_Standard buffer(c.size, c.type, 1);
        buffer.m_position = 1;
        EXPECT_EQ(Buffer_CopyMemoryIn(&buffer, source, 10, c.sourceOffset, c.count, c.offset,
                                      c.type == BUFFER_GROW || c.size == 0, c.type == BUFFER_WRAP, false),
                  c.end)
            << c.what;
        EXPECT_EQ(BulkBytes(buffer), c.bytes) << c.what;
        EXPECT_EQ(buffer.m_position, 1) << c.what;
    }
}

TEST(BufferCopyRule, WrappingSourcesAndUsedMark) {
    Buffer_Standard source(4, BUFFER_WRAP, 1);
    BulkSetBytes(source, "abcd");
    Buffer_Standard destination(6, BUFFER_FIXED, 1);
    source.Copy(2, 6, &destination, 0);  // c d a b c d
    EXPECT_EQ(std::string(destination.m_data, destination.m_data + 6), "cdabcd");
    EXPECT_EQ(destination.m_used, 6);

    // Within one buffer: the bytes are read before the buffer grows under them.
    Buffer_Standard grow(4, BUFFER_GROW, 1);
    BulkSetBytes(grow, "wxyz");
    grow.Copy(0, 4, &grow, 3);
    EXPECT_EQ(std::string(grow.m_data, grow.m_data + 7), "wxywxyz");
}

TEST(BufferFill, ElementAndGapPhases) {
    const struct {
        const char* what;
        int32_t size, alignment, offset, count, type, stride;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"gaps to the alignment", 8, 4, 0, 8, BUFFER_U8, -1, {7, 0, 0, 0, 7, 0, 0, 0}},
        {"starts with a gap off the alignment", 8, 4, 1, 7, BUFFER_U8, -1, {0xEE, 0, 0, 0, 7, 0, 0, 0}},
        {"a partial element is left alone", 6, 1, 0, 6, BUFFER_U32, -1, {7, 0, 0, 0, 0xEE, 0xEE}},
        {"stride places each element", 14, 1, 0, 14, BUFFER_U32, 6,
         {7, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}},
        {"a count below one element changes nothing", 8, 1, 0, 3, BUFFER_U32, -1,
         {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"negative count is the whole size", 4, 1, 0, -1, BUFFER_U16, -1, {7, 0, 7, 0}},
        {"offset past the end changes nothing", 4, 1, 4, 2, BUFFER_U8, -1, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    const RValue seven = Number(7);
    for (const auto& c : cases) {
        Buffer_Standard buffer(c.size, BUFFER_FIXED, c.alignment);
        std::memset(buffer.m_data, 0xEE, static_cast<size_t>(c.size));
        buffer.Fill(c.offset, c.count, c.type, &seven, c.stride, true);
        EXPECT_EQ(BulkBytes(buffer), c.bytes) << c.what;
        EXPECT_EQ(buffer.m_position, 0) << c.what;
    }
    // A wrap buffer continues at the start; strings fill with their zero byte.
    Buffer_Standard wrap(5, BUFFER_WRAP, 1);
    TestValues values;
    const RValue ab = values.String("ab");
    wrap.Fill(8, 6, BUFFER_STRING, &ab, -1, true);
    EXPECT_EQ(BulkBytes(wrap), (std::vector<uint8_t>{0, 'a', 'b', 0, 'b'}));
    EXPECT_EQ(wrap.m_used, 5);
}

TEST(BufferChecksums, DigestsAndCrcOfRanges) {
    Buffer_Standard plain(3, BUFFER_FIXED, 1);
    BulkSetBytes(plain, "abc");
    Buffer_Standard wrapped(4, BUFFER_WRAP, 1);
    BulkSetBytes(wrapped, "bcXa");  // "abc" from offset 3 on
    for (auto [buffer, offset] : {std::pair<IBuffer*, int32_t>{&plain, 0}, {&wrapped, 3}}) {
        ScopedRValue md5, sha1, crc;
        buffer->MD5(&md5.value, offset, 3);
        buffer->SHA1(&sha1.value, offset, 3);
        buffer->CRC32(&crc.value, offset, 3);
        EXPECT_EQ(BulkText(md5.value), "900150983cd24fb0d6963f7d28e17f72");
        EXPECT_EQ(BulkText(sha1.value), "a9993e364706816aba3e25717850c26c9cd0d89d");
        EXPECT_EQ(crc.value.real, 3403398717.0);
    }
    // Plain buffers clamp the offset and cut the count; size 0 leaves the MD5 result untouched.
    ScopedRValue crc;
    plain.CRC32(&crc.value, -5, 100);
    EXPECT_EQ(crc.value.real, 3403398717.0);
    Buffer_Standard empty(0, BUFFER_WRAP, 1);
    ScopedRValue md5;
    empty.MD5(&md5.value, 0, -1);
    EXPECT_EQ(RValue_KindOf(&md5.value), KIND_UNDEFINED);
    empty.CRC32(&crc.value, 2, 5);
    EXPECT_EQ(crc.value.real, 4294967295.0);
}

class BufferBulkBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Buffer_RegisterBuiltins();
    }
    void TearDown() override {
        Buffer_FreeAll();
        BuiltinTest::TearDown();
    }
};

TEST_F(BufferBulkBuiltins, Base64RoundTripAndRefusals) {
    const double handle = Real("buffer_base64_decode", {"aGVsbG8="});
    ASSERT_GE(handle, 0);
    IBuffer* decoded = Buffer_Get(static_cast<int32_t>(handle));
    EXPECT_EQ(decoded->m_type, BUFFER_GROW);
    EXPECT_EQ(std::string(decoded->m_data, decoded->m_data + decoded->m_size), "hello");
    EXPECT_EQ(Text("buffer_base64_encode", {handle, 1, 3}), "ZWxs");
    EXPECT_EQ(Text("buffer_base64_encode", {handle, 0, -1}), "aGVsbG8=");
    for (const char* text : {"", "=", "!!!!"}) EXPECT_EQ(Real("buffer_base64_decode", {text}), -1) << text;
    Call("buffer_base64_decode_ext", {handle, "SGk=", 3});
    EXPECT_EQ(std::string(decoded->m_data, decoded->m_data + decoded->m_size), "helHi");
    EXPECT_EQ(Buffer_CountUsed(), 1);
}

TEST_F(BufferBulkBuiltins, CompressionRoundTripAndDamagedStreams) {
    const double source = Real("buffer_create", {0, BUFFER_GROW, 1});
    for (int i = 0; i < 3000; ++i) Call("buffer_write", {source, BUFFER_STRING, "repeat "});
    const double packed = Real("buffer_compress", {source, 0, -1});
    ASSERT_GE(packed, 0);
    EXPECT_LT(Real("buffer_get_size", {packed}), 1000);
    const double unpacked = Real("buffer_decompress", {packed});
    ASSERT_GE(unpacked, 0);
    EXPECT_EQ(Real("buffer_get_size", {unpacked}), 3000 * 8);
    EXPECT_EQ(Text("buffer_md5", {unpacked, 0, -1}), Text("buffer_md5", {source, 0, 3000 * 8}));

    // Bytes that are no zlib stream, and a stream cut short, give no buffer.
    Call("buffer_resize", {packed, 20});
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real("buffer_decompress", {packed}), -1);
    EXPECT_EQ(Real("buffer_decompress", {source}), -1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("inflate failed with error:-5"), std::string::npos) << log;
    EXPECT_NE(log.find("inflate failed with error:-3 incorrect header check"), std::string::npos) << log;
    EXPECT_EQ(Real("buffer_compress", {Real("buffer_create", {4, BUFFER_FIXED, 1}), 0, -1}), -1);
    EXPECT_EQ(Error("buffer_compress", {77, 0, -1}), "Error in buffer_compress(): Illegal Buffer Index");
    EXPECT_EQ(Error("buffer_decompress", {77}), "Error in buffer_decompress(): Illegal Buffer Index");
}

TEST_F(BufferBulkBuiltins, CompressingAFastBufferGivesAFastBufferAtItsEnd) {
    const double fast = Real("buffer_create", {64, BUFFER_FAST, 1});
    Call("buffer_fill", {fast, 0, BUFFER_U8, 9, 64});
    Call("buffer_set_used_size", {fast, 64});
    const double packed = Real("buffer_compress", {fast, 0, -1});
    ASSERT_GE(packed, 0);
    EXPECT_EQ(Real("buffer_get_type", {packed}), BUFFER_FAST);
    EXPECT_EQ(Real("buffer_tell", {packed}), Real("buffer_get_size", {packed}));
}
