#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_String.h"
#include "Platform/MemoryManager.h"
#include "engine/Files/Code/Code_TestSupport.h"

namespace {

// A typed read's value as a number, with its kind.
struct BufferTestRead {
    int32_t status;
    uint32_t kind;
    double number;
    std::string text;
};

BufferTestRead ReadOne(IBuffer& buffer, int32_t type) {
    ScopedRValue out;
    BufferTestRead read{buffer.Read(type, &out.value), RValue_KindOf(&out.value), 0.0, ""};
    switch (read.kind) {
        case KIND_INT32: read.number = out.value.i32; break;
        case KIND_INT64: read.number = static_cast<double>(out.value.i64); break;
        case KIND_NUMBER: read.number = out.value.real; break;
        case KIND_STRING: read.text = RValue_GetCStringOrEmpty(&out.value); break;
        default: break;
    }
    return read;
}

int32_t WriteNumber(IBuffer& buffer, int32_t type, double number) {
    const RValue value = Number(number);
    return buffer.Write(type, &value);
}

int32_t WriteText(IBuffer& buffer, int32_t type, const char* text) {
    TestValues values;
    const RValue value = values.String(text);
    return buffer.Write(type, &value);
}

std::vector<uint8_t> BytesOf(const IBuffer& buffer) {
    return std::vector<uint8_t>(buffer.m_data, buffer.m_data + buffer.m_size);
}

}  // namespace

TEST(BufferObject, AlignmentIsThePowerOfTwoAskedForUpTo1024) {
    const struct {
        int32_t requested;
        int32_t alignment;
    } cases[] = {{0, 1}, {1, 1}, {3, 4}, {8, 8}, {100, 128}, {512, 512}, {1024, 1024}, {5000, 1024}};
    for (const auto& c : cases) {
        Buffer_Standard buffer(16, BUFFER_FIXED, c.requested);
        EXPECT_EQ(buffer.m_alignment, c.alignment) << c.requested;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.m_data) % static_cast<uintptr_t>(c.alignment), 0u);
    }
}

TEST(BufferObject, WritesAndReadsStartAtTheAlignedPosition) {
    Buffer_Standard buffer(16, BUFFER_FIXED, 4);
    buffer.m_position = 1;
    EXPECT_EQ(WriteNumber(buffer, BUFFER_U8, 9), BUFFER_STATUS_DONE);
    EXPECT_EQ(buffer.m_data[4], 9);
    EXPECT_EQ(buffer.m_position, 5);
    buffer.m_data[8] = 77;
    EXPECT_EQ(ReadOne(buffer, BUFFER_U8).number, 77);
    // Peek and poke never align.
    const RValue five = Number(5);
    buffer.Poke(1, BUFFER_U8, &five);
    EXPECT_EQ(buffer.m_data[1], 5);
}

TEST(BufferObject, WrapBufferKeepsAlignmentAcrossTheEndThroughThePhase) {
    Buffer_Standard buffer(6, BUFFER_WRAP, 4);
    EXPECT_EQ(WriteNumber(buffer, BUFFER_U32, 0x11111111), 0);
    EXPECT_EQ(WriteNumber(buffer, BUFFER_U32, 0x22222222), 0);
    EXPECT_EQ(buffer.m_position, 2);
    EXPECT_EQ(buffer.m_phase, 2);
    EXPECT_EQ((std::vector<uint8_t>{0x22, 0x22, 0x11, 0x11, 0x22, 0x22}), BytesOf(buffer));
    // The next aligned position is 2, not 4: 8 bytes into the stream laid end to end.
    EXPECT_EQ(WriteNumber(buffer, BUFFER_U8, 7), 0);
    EXPECT_EQ(buffer.m_data[2], 7);

    // Seeking back over the start takes the wrapped bytes away from the phase again.
    buffer.Seek(BUFFER_SEEK_RELATIVE, -4);
    EXPECT_EQ(buffer.m_position, 5);
    EXPECT_EQ(buffer.m_phase, 0);
}

TEST(BufferObject, EndOfBlockByType) {
    // Fixed: a value that does not fit is refused whole.
    Buffer_Standard fixed(3, BUFFER_FIXED, 1);
    EXPECT_EQ(WriteNumber(fixed, BUFFER_U32, 0xAABBCCDD), BUFFER_STATUS_NO_ROOM);
    EXPECT_EQ(fixed.m_position, 0);
    EXPECT_EQ(BytesOf(fixed), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(WriteNumber(fixed, BUFFER_U16, 0x1234), 0);
    EXPECT_EQ(BytesOf(fixed), (std::vector<uint8_t>{0x34, 0x12, 0}));

    // Grow: doubles, and the new bytes are zero.
    Buffer_Standard grow(10, BUFFER_GROW, 1);
    std::memset(grow.m_data, 0xEE, 10);
    grow.m_position = 8;
    EXPECT_EQ(WriteNumber(grow, BUFFER_U32, 1), 0);
    EXPECT_EQ(grow.m_size, 20);
    EXPECT_EQ(grow.m_data[12], 0);
    EXPECT_EQ(grow.m_data[19], 0);
    EXPECT_EQ(grow.m_used, 12);

    // A grow buffer without bytes takes the size it needs (doubling 0 never makes room).
    for (int32_t type : {BUFFER_U8, BUFFER_U32, BUFFER_STRING}) {
        Buffer_Standard empty(0, BUFFER_GROW, 1);
        const int32_t status = type == BUFFER_STRING ? WriteText(empty, type, "abc") : WriteNumber(empty, type, 5);
        EXPECT_EQ(status, 0) << type;
        EXPECT_EQ(empty.m_size, type == BUFFER_U8 ? 1 : 4) << type;
    }
}

TEST(BufferObject, WrapBufferWithoutBytesHoldsNothing) {
    Buffer_Standard buffer(0, BUFFER_WRAP, 4);
    const RValue one = Number(1);
    EXPECT_EQ(buffer.Write(BUFFER_U8, &one), BUFFER_STATUS_NO_ROOM);
    const BufferTestRead read = ReadOne(buffer, BUFFER_U8);
    EXPECT_EQ(read.status, BUFFER_STATUS_BAD_TYPE);
    EXPECT_EQ(read.number, BUFFER_READ_OUTSIDE);
    EXPECT_EQ(buffer.Seek(BUFFER_SEEK_RELATIVE, 7), 0);
    ScopedRValue out;
    buffer.Peek(3, BUFFER_U8, &out.value);
    EXPECT_EQ(RValue_KindOf(&out.value), KIND_UNDEFINED);
    buffer.Poke(3, BUFFER_U8, &one);
    EXPECT_EQ(buffer.m_used, 0);
}

TEST(BufferObject, ReadValuesKeepTheirWidthAndSign) {
    Buffer_Standard buffer(8, BUFFER_FIXED, 1);
    std::memset(buffer.m_data, 0xFF, 8);
    const struct {
        int32_t type;
        uint32_t kind;
        double number;
    } cases[] = {
        {BUFFER_U8, KIND_INT32, 255},          {BUFFER_S8, KIND_INT32, -1},
        {BUFFER_U16, KIND_INT32, 65535},       {BUFFER_S16, KIND_INT32, -1},
        {BUFFER_U32, KIND_INT64, 4294967295.0}, {BUFFER_S32, KIND_INT32, -1},
        {BUFFER_U64, KIND_INT64, -1},          {BUFFER_BOOL, KIND_INT32, 255},
    };
    for (const auto& c : cases) {
        buffer.Seek(BUFFER_SEEK_START, 0);
        const BufferTestRead read = ReadOne(buffer, c.type);
        EXPECT_EQ(read.status, 0) << c.type;
        EXPECT_EQ(read.kind, c.kind) << c.type;
        EXPECT_EQ(read.number, c.number) << c.type;
    }
    // Past the end: status -1 with the number -3; an unknown type leaves the number 0.
    buffer.Seek(BUFFER_SEEK_START, 6);
    BufferTestRead read = ReadOne(buffer, BUFFER_U32);
    EXPECT_EQ(read.status, BUFFER_STATUS_BAD_TYPE);
    EXPECT_EQ(read.number, BUFFER_READ_OUTSIDE);
    EXPECT_EQ(buffer.m_position, 6);
    read = ReadOne(buffer, 99);
    EXPECT_EQ(read.status, BUFFER_STATUS_BAD_TYPE);
    EXPECT_EQ(read.number, 0);
}

TEST(BufferObject, StringsCarryTheirZeroByteAndTextsDoNot) {
    Buffer_Standard buffer(16, BUFFER_FIXED, 1);
    std::memset(buffer.m_data, 'x', 16);
    EXPECT_EQ(WriteText(buffer, BUFFER_STRING, "ab"), 0);
    EXPECT_EQ(WriteText(buffer, BUFFER_TEXT, "cd"), 0);
    EXPECT_EQ(buffer.m_position, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.m_data), 6), std::string("ab\0cdx", 6));
    buffer.Seek(BUFFER_SEEK_START, 0);
    EXPECT_EQ(ReadOne(buffer, BUFFER_TEXT).text, "ab");
    EXPECT_EQ(buffer.m_position, 3);
    // Without a zero byte the text runs to the end of the block, never past it.
    EXPECT_EQ(ReadOne(buffer, BUFFER_STRING).text, "cdxxxxxxxxxxx");
    EXPECT_EQ(buffer.m_position, 17);

    // A null text is written as the text of code 4.
    Buffer_Standard nullText(2, BUFFER_FIXED, 1);
    nullText.WriteString(nullptr);
    EXPECT_EQ(BytesOf(nullText), (std::vector<uint8_t>{4, 0}));
    nullText.Seek(BUFFER_SEEK_START, 0);
    char* copy = nullText.ReadStringCopy();
    EXPECT_STREQ(copy, "\x04");
    QK_FREE(copy);
    EXPECT_EQ(nullText.ReadStringCopy(), nullptr);  // at the end of the block
}

TEST(BufferObject, Seek) {
    Buffer_Standard buffer(10, BUFFER_FIXED, 1);
    const struct {
        int32_t base, offset, position;
    } cases[] = {
        {BUFFER_SEEK_END, 0, 10},       {BUFFER_SEEK_END, 3, 7},          {BUFFER_SEEK_END, -5, 10},
        {BUFFER_SEEK_END, 50, 0},       {BUFFER_SEEK_START, 25, 25},      {BUFFER_SEEK_START, -4, 0},
        {BUFFER_SEEK_RELATIVE, -3, 0},  {BUFFER_SEEK_RELATIVE, 4, 4},     {9, 100, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buffer.Seek(c.base, c.offset), c.position) << c.base << " " << c.offset;
    }
    Buffer_Standard wrap(10, BUFFER_WRAP, 1);
    EXPECT_EQ(wrap.Seek(BUFFER_SEEK_RELATIVE, 23), 3);
    EXPECT_EQ(wrap.Seek(BUFFER_SEEK_RELATIVE, -25), 8);
}

TEST(BufferObject, PeekAndPokeNeverMoveGrowOrReachOutside) {
    Buffer_Standard grow(4, BUFFER_GROW, 1);
    grow.m_position = 2;
    const RValue word = Number(0x01020304);
    grow.Poke(2, BUFFER_U32, &word);  // does not fit: nothing, and no growth
    EXPECT_EQ(grow.m_size, 4);
    EXPECT_EQ(BytesOf(grow), (std::vector<uint8_t>{0, 0, 0, 0}));
    grow.Poke(0, BUFFER_U32, &word);
    EXPECT_EQ(BytesOf(grow), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(grow.m_position, 2);
    EXPECT_EQ(grow.m_used, 4);

    ScopedRValue out;
    for (int32_t offset : {-1, 1, 4}) {
        grow.Peek(offset, BUFFER_U32, &out.value);
        EXPECT_EQ(RValue_KindOf(&out.value), KIND_UNDEFINED) << offset;
    }
    grow.Peek(0, BUFFER_U16, &out.value);
    EXPECT_EQ(out.value.i32, 0x0304);
    grow.Peek(0, 42, &out.value);
    EXPECT_EQ(RValue_KindOf(&out.value), KIND_NUMBER);
    EXPECT_EQ(grow.m_position, 2);

    // A wrap buffer continues at the start.
    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    wrap.Poke(7, BUFFER_U16, &word);
    EXPECT_EQ(BytesOf(wrap), (std::vector<uint8_t>{3, 0, 0, 4}));
    wrap.Peek(3, BUFFER_U16, &out.value);
    EXPECT_EQ(out.value.i32, 0x0304);
}

TEST(BufferObject, ResizeKeepsTheBytesThatFit) {
    Buffer_Standard buffer(8, BUFFER_FIXED, 1);
    for (int i = 0; i < 8; ++i) buffer.m_data[i] = static_cast<uint8_t>(i + 1);
    buffer.m_position = 6;
    buffer.m_used = 8;
    EXPECT_TRUE(buffer.Resize(4));
    EXPECT_EQ(BytesOf(buffer), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(buffer.m_position, 0);
    EXPECT_EQ(buffer.m_used, 4);
    EXPECT_TRUE(buffer.Resize(6));
    EXPECT_EQ(BytesOf(buffer), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0}));
    EXPECT_FALSE(buffer.Resize(-1));
    EXPECT_EQ(buffer.m_size, 6);
}

TEST(BufferObject, HalfPrecisionRoundsHalfAwayFromZero) {
    const struct {
        double value;
        uint16_t bits;
    } cases[] = {
        {1.0, 0x3C00},         {1.00048828125, 0x3C01}, {65504, 0x7BFF}, {65519, 0x7BFF}, {65520, 0x7C00},
        {70000, 0x7C00},       {-0.0, 0x8000},          {1e-15, 0},      {1023.75 * std::ldexp(1.0, -24), 0x0400},
        {-2.0, 0xC000},        {INFINITY, 0x7C00},      {NAN, 0x7E00},   {std::ldexp(1.0, -24), 0x0001},
    };
    for (const auto& c : cases) {
        Buffer_Standard buffer(2, BUFFER_FIXED, 1);
        EXPECT_EQ(WriteNumber(buffer, BUFFER_F16, c.value), 0);
        uint16_t bits;
        std::memcpy(&bits, buffer.m_data, 2);
        EXPECT_EQ(bits, c.bits) << c.value;
    }
    // Reading widens exactly, subnormals and infinities included.
    for (uint16_t bits : {uint16_t{0x0001}, uint16_t{0x03FF}, uint16_t{0x3555}, uint16_t{0xFC00}}) {
        EXPECT_EQ(Half_FromFloat(Half_ToFloat(bits)), bits) << bits;
    }
    EXPECT_TRUE(std::isnan(Half_ToFloat(0x7E00)));
}

TEST(BufferObject, FastBuffersTakeSingleBytesOnly) {
    Buffer_Fast buffer(2, BUFFER_FAST, 8);
    EXPECT_EQ(WriteNumber(buffer, BUFFER_U16, 1), BUFFER_STATUS_U8_ONLY);
    EXPECT_EQ(WriteNumber(buffer, BUFFER_U8, 258), 0);
    EXPECT_EQ(WriteNumber(buffer, BUFFER_U8, 3), 0);
    EXPECT_EQ(buffer.m_position, 2);  // no alignment
    EXPECT_EQ(WriteNumber(buffer, BUFFER_U8, 4), BUFFER_STATUS_NO_ROOM);
    buffer.Seek(BUFFER_SEEK_START, 0);
    BufferTestRead read = ReadOne(buffer, BUFFER_U8);
    EXPECT_EQ(read.kind, KIND_NUMBER);
    EXPECT_EQ(read.number, 2);
    EXPECT_EQ(ReadOne(buffer, BUFFER_S8).status, BUFFER_STATUS_U8_ONLY);
    buffer.Seek(BUFFER_SEEK_START, 2);
    EXPECT_EQ(ReadOne(buffer, BUFFER_U8).status, BUFFER_STATUS_NO_ROOM);
    ScopedRValue out;
    buffer.Peek(5, BUFFER_U8, &out.value);
    EXPECT_EQ(out.value.real, 0);
}

TEST(BufferObject, BlockWritesAndReads) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    Buffer_Standard fixed(4, BUFFER_FIXED, 1);
    fixed.m_position = 1;
    EXPECT_EQ(fixed.WriteBlock(bytes, 2, 3), 3);  // only what fits
    EXPECT_EQ(BytesOf(fixed), (std::vector<uint8_t>{0, 1, 2, 3}));
    EXPECT_EQ(fixed.WriteBlock(bytes, 1, 1), 0);

    Buffer_Standard grow(2, BUFFER_GROW, 1);
    EXPECT_EQ(grow.WriteBlock(bytes, 1, 6), 6);
    EXPECT_EQ(grow.m_size, 6);  // exactly what is needed

    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    wrap.m_position = 3;
    EXPECT_EQ(wrap.WriteBlock(bytes, 1, 6), 6);
    EXPECT_EQ(BytesOf(wrap), (std::vector<uint8_t>{6, 3, 4, 5}));
    EXPECT_EQ(wrap.m_position, 1);

    uint8_t back[8] = {};
    wrap.m_position = 2;
    EXPECT_EQ(wrap.ReadBlock(back, 1, 5), 5);
    EXPECT_EQ((std::vector<uint8_t>(back, back + 5)), (std::vector<uint8_t>{4, 5, 6, 3, 4}));
    fixed.m_position = 2;
    EXPECT_EQ(fixed.ReadBlock(back, 4, 2), 2);
}
