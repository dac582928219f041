#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Files/Buffer/Buffer_Manager.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class BufferBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Buffer_RegisterBuiltins();
    }
    void TearDown() override {
        Buffer_FreeAll();
        BuiltinTest::TearDown();
    }

    double Create(int32_t size, int32_t type, int32_t alignment = 1) {
        return Real("buffer_create", {size, type, alignment});
    }

    // buffer_peek of a one-byte type: an int32 value.
    int32_t PeekByte(double handle, int32_t offset) {
        const RValue& value = Call("buffer_peek", {handle, offset, BUFFER_U8});
        EXPECT_EQ(RValue_KindOf(&value), KIND_INT32);
        return value.i32;
    }
};

TEST_F(BufferBuiltins, RegisteredInOrderWithTheirArgumentCounts) {
    const std::pair<const char*, int32_t> expected[] = {
        {"buffer_create", 3}, {"buffer_delete", 1}, {"buffer_write", 3}, {"buffer_read", 2},
        {"buffer_poke", 4}, {"buffer_peek", 3}, {"buffer_seek", 3}, {"buffer_tell", 1},
        {"buffer_get_size", 1}, {"buffer_resize", 2}, {"buffer_fill", 5}, {"buffer_copy", 5},
        {"buffer_exists", 1}, {"buffer_get_type", 1}, {"buffer_get_alignment", 1}, {"buffer_get_address", 1},
        {"buffer_sizeof", 1}, {"buffer_set_used_size", 2}, {"buffer_save", 2}, {"buffer_save_ext", 4},
        {"buffer_load", 1}, {"buffer_load_ext", 3}, {"buffer_load_partial", 5}, {"buffer_save_async", 4},
        {"buffer_load_async", 4}, {"buffer_async_group_begin", 1}, {"buffer_async_group_end", 0},
        {"buffer_async_group_option", 2}, {"buffer_md5", 3}, {"buffer_sha1", 3}, {"buffer_crc32", 3},
        {"buffer_base64_encode", 3}, {"buffer_base64_decode", 1}, {"buffer_base64_decode_ext", 3},
        {"buffer_compress", 3}, {"buffer_decompress", 1}, {"buffer_get_surface", 3}, {"buffer_set_surface", 3},
        {"buffer_create_from_vertex_buffer", 3}, {"buffer_create_from_vertex_buffer_ext", 5},
        {"buffer_copy_from_vertex_buffer", 5},
    };
    const int32_t first = Function_FindBuiltin("buffer_create");
    ASSERT_GE(first, 0);
    int32_t index = first;
    for (const auto& [name, count] : expected) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(index++, &entry, &routine, &argCount)) << name;
        EXPECT_STREQ(entry->name, name);
        EXPECT_EQ(argCount, count) << name;
    }
}

TEST_F(BufferBuiltins, HandlesReuseTheLowestFreeSlotAndTheTableGrows) {
    EXPECT_EQ(Create(4, BUFFER_FIXED), 0);
    EXPECT_EQ(Create(4, BUFFER_FIXED), 1);
    EXPECT_EQ(Create(4, BUFFER_FIXED), 2);
    Call("buffer_delete", {1});
    EXPECT_EQ(Create(4, BUFFER_FIXED), 1);
    for (int i = 3; i < 40; ++i) EXPECT_EQ(Create(0, BUFFER_GROW), i);
    EXPECT_EQ(Buffer_CountUsed(), 40);
    Call("buffer_delete", {99});  // outside the table: ignored
    EXPECT_EQ(Buffer_CountUsed(), 40);
}

TEST_F(BufferBuiltins, CreateRefusesBadArgumentsWithoutUsingAHandle) {
    const struct {
        int32_t size, type, alignment;
        const char* error;
    } cases[] = {
        {-1, BUFFER_FIXED, 1, "buffer_create: Illegal size -1"},
        {8, BUFFER_FIXED, 0, "buffer_create: Illegal alignment size 0"},
        {8, BUFFER_FIXED, 1025, "buffer_create: Illegal alignment size 1025"},
        {8, 9, 1, "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                  "buffer_vbuffer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Error("buffer_create", {c.size, c.type, c.alignment}), c.error);
    }
    EXPECT_EQ(Buffer_CountUsed(), 0);
    EXPECT_EQ(Create(0, BUFFER_GROW), 0);
    EXPECT_EQ(Create(8, BUFFER_FIXED, 1024), 1);
    EXPECT_EQ(Real("buffer_get_alignment", {1}), 1024);
}

TEST_F(BufferBuiltins, QueriesOfInvalidHandlesNeverRaise) {
    Create(4, BUFFER_WRAP, 8);
    const RValue structValue = Object(nullptr);
    const struct {
        Arg handle;
        bool exists;
    } cases[] = {{0, true}, {"0", true}, {1, false}, {-1, false}, {"zero", false}, {structValue, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Error("buffer_exists", {c.handle}), "");
        const RValue& exists = Call("buffer_exists", {c.handle});
        EXPECT_EQ(RValue_KindOf(&exists), KIND_BOOL);
        EXPECT_EQ(exists.real, c.exists ? 1.0 : 0.0);
        EXPECT_EQ(Real("buffer_get_type", {c.handle}), c.exists ? BUFFER_WRAP : -1);
        EXPECT_EQ(Real("buffer_get_alignment", {c.handle}), c.exists ? 8 : -1);
    }
    EXPECT_EQ(Error("buffer_tell", {3}), "Illegal Buffer Index 3");
    EXPECT_EQ(Error("buffer_write", {3, BUFFER_U8, 1}), "Illegal Buffer Index 3");
}

TEST_F(BufferBuiltins, TypedValuesRoundTripThroughHandles) {
    const double handle = Create(0, BUFFER_GROW);
    EXPECT_EQ(Real("buffer_write", {handle, BUFFER_U32, 4000000000.0}), 0);
    EXPECT_EQ(Real("buffer_write", {handle, BUFFER_STRING, "hi"}), 0);
    EXPECT_EQ(Real("buffer_write", {handle, BUFFER_F64, 0.1}), 0);
    EXPECT_EQ(Real("buffer_tell", {handle}), 15);
    EXPECT_EQ(Real("buffer_seek", {handle, BUFFER_SEEK_START, 0}), 0);
    const RValue& word = Call("buffer_read", {handle, BUFFER_U32});
    EXPECT_EQ(RValue_KindOf(&word), KIND_INT64);
    EXPECT_EQ(word.i64, 4000000000);
    EXPECT_EQ(Text("buffer_read", {handle, BUFFER_STRING}), "hi");
    EXPECT_EQ(Real("buffer_read", {handle, BUFFER_F64}), 0.1);
    const RValue& peeked = Call("buffer_peek", {handle, 4, BUFFER_TEXT});
    EXPECT_STREQ(RValue_GetCString(&peeked), "hi");
    EXPECT_EQ(RValue_KindOf(&Call("buffer_peek", {handle, 100, BUFFER_U8})), KIND_UNDEFINED);
    Call("buffer_poke", {handle, 0, BUFFER_U8, 7});
    EXPECT_EQ(PeekByte(handle, 0), 7);
    EXPECT_EQ(Real("buffer_sizeof", {BUFFER_F64}), 8);
    EXPECT_EQ(Real("buffer_sizeof", {BUFFER_STRING}), 0);
    EXPECT_EQ(Real("buffer_write", {handle, 77, 1}), BUFFER_STATUS_BAD_TYPE);
}

TEST_F(BufferBuiltins, ReadingOutsideTheBufferRaisesAndGivesZero) {
    const double handle = Create(2, BUFFER_FIXED);
    Real("buffer_seek", {handle, BUFFER_SEEK_START, 1});
    EXPECT_EQ(Error("buffer_read", {handle, BUFFER_U16}), "Attempting to read from outside the buffer, returning 0");
    {
        ErrorSuppressScope quiet;
        EXPECT_EQ(Real("buffer_read", {handle, BUFFER_U16}), 0);
    }
    // A fast buffer at its end reads 0 without an error.
    const double fast = Create(1, BUFFER_FAST);
    Real("buffer_seek", {fast, BUFFER_SEEK_START, 1});
    EXPECT_EQ(Error("buffer_read", {fast, BUFFER_U8}), "");
}

TEST_F(BufferBuiltins, UsedSizeNeverGoesDown) {
    const double handle = Create(6, BUFFER_FIXED);
    EXPECT_EQ(Text("buffer_base64_encode", {handle, 0, -1}), "");
    Call("buffer_set_used_size", {handle, 3});
    EXPECT_EQ(Text("buffer_base64_encode", {handle, 0, -1}), "AAAA");
    Call("buffer_set_used_size", {handle, 1});
    EXPECT_EQ(Text("buffer_base64_encode", {handle, 0, -1}), "AAAA");
    Call("buffer_set_used_size", {handle, 100});
    EXPECT_EQ(Text("buffer_base64_encode", {handle, 0, -1}), "AAAAAAAA");
    EXPECT_EQ(Error("buffer_set_used_size", {handle, -2}), "Illegal size passed to buffer_set_used_size -2");
}

TEST_F(BufferBuiltins, DeleteRefusesABufferInUse) {
    const double handle = Create(4, BUFFER_FIXED);
    Buffer_Get(0)->m_references = 1;
    EXPECT_EQ(Error("buffer_delete", {handle}), "Cannot delete buffer, it's in use by 1 others");
    EXPECT_EQ(Buffer_CountUsed(), 1);
    Buffer_Get(0)->m_references = 0;
    Call("buffer_delete", {handle});
    EXPECT_EQ(Buffer_CountUsed(), 0);
}

TEST_F(BufferBuiltins, CopyChecksBothHandles) {
    const double a = Create(4, BUFFER_FIXED);
    const double b = Create(4, BUFFER_FIXED);
    EXPECT_EQ(Error("buffer_copy", {9, 0, 4, b, 0}), "Illegal Source Buffer Index 9");
    EXPECT_EQ(Error("buffer_copy", {a, 0, 4, 9, 0}), "Illegal Destination Buffer Index 9");
    EXPECT_EQ(Error("buffer_copy", {a, 0, 4, a, 0}), "Source and Destination buffers can't be the same");
    Call("buffer_poke", {a, 1, BUFFER_U8, 5});
    EXPECT_EQ(Real("buffer_copy", {a, 0, 4, b, 0}), 0);
    EXPECT_EQ(PeekByte(b, 1), 5);
}

}  // namespace
