#include <gtest/gtest.h>

#include <cstring>

#include "Code_TestSupport.h"
#include "support/Test_Buffers.h"
#include "Files/Code/Code_Serialize.h"

namespace {

// Releases a value read back: strings by count, arrays (which only the collector frees) at once.
void FreeTree(RValue& value) {
    if (RValue_KindOf(&value) == KIND_ARRAY) {
        for (int32_t i = 0; i < value.array->length; ++i) FreeTree(value.array->items[i]);
        delete value.array;
    } else {
        RValue_Free(&value);
    }
    RValue_InitUndefined(&value);
}

RValue RoundTrip(const RValue& value, TestSaveBuffer& buffer) {
    RValue_Serialize(&value, &buffer);
    buffer.Seek(0, 0);
    RValue back;
    EXPECT_TRUE(RValue_Deserialize(&back, &buffer));
    EXPECT_EQ(buffer.Tell(), buffer.m_used);
    return back;
}

TEST(SerializeTest, ScalarsStringsAndNestedArraysReadBackEqual) {
    TestValues values;
    RValue inner = ArrayValue(values.Array({Int32(7), Int64(int64_t{1} << 40)}));
    RValue outer = ArrayValue(values.Array({Number(2.5), values.String("text"), inner, Undefined()}));
    TestSaveBuffer buffer;
    RValue back = RoundTrip(outer, buffer);
    ASSERT_EQ(RValue_KindOf(&back), KIND_ARRAY);
    ASSERT_EQ(back.array->length, 4);
    EXPECT_EQ(Array_ElementAt(back.array, 0)->real, 2.5);
    EXPECT_STREQ(RValue_GetCString(Array_ElementAt(back.array, 1)), "text");
    RValue* nested = Array_ElementAt(back.array, 2);
    ASSERT_EQ(RValue_KindOf(nested), KIND_ARRAY);
    EXPECT_EQ(Array_ElementAt(nested->array, 0)->i32, 7);
    EXPECT_EQ(Array_ElementAt(nested->array, 1)->i64, int64_t{1} << 40);
    EXPECT_EQ(RValue_KindOf(Array_ElementAt(back.array, 3)), KIND_UNDEFINED);
    FreeTree(back);
}

TEST(SerializeTest, StructsAndPointersKeepOnlyTheirKind) {
    RValue structValue = MakeValue(KIND_OBJECT, 0x1234);
    TestSaveBuffer structBuffer;
    RValue back = RoundTrip(structValue, structBuffer);
    EXPECT_EQ(RValue_KindOf(&back), KIND_OBJECT);
    EXPECT_EQ(back.object, nullptr);

    RValue pointer = MakeValue(KIND_PTR, 0x7fff12345678);
    TestSaveBuffer pointerBuffer;
    back = RoundTrip(pointer, pointerBuffer);
    EXPECT_EQ(RValue_KindOf(&back), KIND_PTR);
    EXPECT_EQ(back.ptr, nullptr);
}

TEST(SerializeTest, DamagedInputIsRejected) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
    };
    const Case cases[] = {
        {"unknown kind", {99}},
        {"array count larger than the data", {KIND_ARRAY, 1000000}},
        {"negative array count", {KIND_ARRAY, -1}},
        {"truncated number", {KIND_NUMBER}},
        {"array with a damaged element", {KIND_ARRAY, 2, KIND_INT32, 5, 77}},
        {"empty input", {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.words.size() * 4);
        if (!c.words.empty()) std::memcpy(bytes.data(), c.words.data(), bytes.size());
        TestSaveBuffer buffer(bytes);
        RValue value;
        EXPECT_FALSE(RValue_Deserialize(&value, &buffer)) << c.what;
        EXPECT_EQ(RValue_KindOf(&value), KIND_UNDEFINED) << c.what;
    }
}

TEST(SerializeTest, DeeplyNestedArraysAreRejected) {
    TestSaveBuffer buffer;
    for (int i = 0; i < 300; ++i) {
        Stream_WriteInt(&buffer, KIND_ARRAY);
        Stream_WriteInt(&buffer, 1);
    }
    Stream_WriteInt(&buffer, KIND_UNDEFINED);
    buffer.Seek(0, 0);
    RValue value;
    EXPECT_FALSE(RValue_Deserialize(&value, &buffer));
}

}  // namespace
