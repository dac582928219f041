#include "engine/Files/Support_DS/DS_TestSupport.h"

#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Support/Support_DataStructures_Text.h"
#include "Files/Support/Support_Stream.h"

namespace {

// The little-endian bytes of an int32 as hex text.
std::string DSHexInt(int32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const uint8_t byte = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

const std::string kDSHexOne = "000000000000F03F";  // the double 1.0

}  // namespace

TEST(DSStream, WritesReadsAndRendersHex) {
    CStream stream(0);
    stream.WriteInt32(1);
    stream.WriteString("ab");
    char* hex = stream.ToHex();
    EXPECT_STREQ(hex, "01000000020000006162");
    QK_FREE(hex);
    stream.Seek(0, 0);
    EXPECT_EQ(stream.ReadInt32(), 1);
    char* text = stream.ReadString();
    EXPECT_STREQ(text, "ab");
    QK_FREE(text);
    EXPECT_EQ(stream.Seek(-4, 2), stream.GetSize() - 4);
    stream.Seek(0, 2);
    EXPECT_EQ(stream.ReadInt32(), 0);
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    // A length beyond the bytes left takes only what is there.
    CStream damaged(0);
    damaged.ReadHex("FFFFFF7F6162");
    char* cut = damaged.ReadString();
    EXPECT_STREQ(cut, "ab");
    QK_FREE(cut);
}

TEST_F(DSBuiltinTest, TextFormExamples) {
    const int32_t list = Handle("ds_list_create", {});
    EXPECT_EQ(Text("ds_list_write", {list}), "2F01000000000000");
    Call("ds_list_add", {list, 1});
    EXPECT_EQ(Text("ds_list_write", {list}), "2F0100000100000000000000000000000000F03F");
    Call("ds_list_set", {list, 0, "ab"});
    EXPECT_EQ(Text("ds_list_write", {list}), "2F0100000100000001000000020000006162");

    // Grids are written column by column.
    const int32_t wide = Handle("ds_grid_create", {2, 1});
    const int32_t tall = Handle("ds_grid_create", {1, 2});
    Call("ds_grid_set", {wide, 0, 0, "a"});
    Call("ds_grid_set", {wide, 1, 0, "b"});
    Call("ds_grid_set", {tall, 0, 0, "a"});
    Call("ds_grid_set", {tall, 0, 1, "b"});
    const std::string wideText = Text("ds_grid_write", {wide});
    const std::string tallText = Text("ds_grid_write", {tall});
    EXPECT_EQ(wideText.substr(24), tallText.substr(24));
}

TEST_F(DSBuiltinTest, TextRoundTripsOfEveryKind) {
    RefDynamicArrayOfRValue* array = m_values.Array({Number(1), m_values.String("x")});
    const Arg values[] = {2.5, "text", Int32(-7), Int64(1ll << 40), Undefined(), Bool(1), ArrayValue(array)};

    const int32_t list = Handle("ds_list_create", {});
    const int32_t stack = Handle("ds_stack_create", {});
    const int32_t queue = Handle("ds_queue_create", {});
    const int32_t pq = Handle("ds_priority_create", {});
    const int32_t map = Handle("ds_map_create", {});
    const int32_t grid = Handle("ds_grid_create", {static_cast<int>(std::size(values)), 2});
    int i = 0;
    for (const Arg& v : values) {
        Call("ds_list_add", {list, v});
        Call("ds_stack_push", {stack, v});
        Call("ds_queue_enqueue", {queue, v});
        Call("ds_priority_add", {pq, v, i});
        Call("ds_map_add", {map, i, v});
        Call("ds_grid_set", {grid, i, 1, v});
        ++i;
    }
    Call("ds_queue_dequeue", {queue});
    struct Kind {
        const char* create;
        std::vector<Arg> args;
        const char* write;
        const char* read;
        int32_t source;
    };
    const Kind kinds[] = {
        {"ds_list_create", {}, "ds_list_write", "ds_list_read", list},
        {"ds_stack_create", {}, "ds_stack_write", "ds_stack_read", stack},
        {"ds_queue_create", {}, "ds_queue_write", "ds_queue_read", queue},
        {"ds_priority_create", {}, "ds_priority_write", "ds_priority_read", pq},
        {"ds_map_create", {}, "ds_map_write", "ds_map_read", map},
        {"ds_grid_create", {1, 1}, "ds_grid_write", "ds_grid_read", grid},
    };
    for (const Kind& kind : kinds) {
        const std::string text = Text(kind.write, {kind.source});
        const int32_t copy = static_cast<int32_t>(CallWith(kind.create, kind.args).real);
        Call(kind.read, {copy, text});
        EXPECT_EQ(Text(kind.write, {copy}), text) << kind.write;
    }
    // The array came back as a new array with the same elements.
    const int32_t copy = Handle("ds_list_create", {});
    Call("ds_list_read", {copy, Text("ds_list_write", {list})});
    const RValue& element = Call("ds_list_find_value", {copy, 6});
    ASSERT_EQ(RValue_KindOf(&element), KIND_ARRAY);
    EXPECT_NE(element.array, array);
    EXPECT_STREQ(RValue_GetCString(&element.array->items[1]), "x");
    EXPECT_EQ(Call("ds_list_find_value", {copy, 2}).i32, -7);
}

TEST_F(DSBuiltinTest, TextReadsOlderVersionsAndTheLegacyLayout) {
    const int32_t list = Handle("ds_list_create", {});
    // First version: an array is rows of arrays.
    const std::string rows = DSHexInt(301) + DSHexInt(1) + DSHexInt(KIND_ARRAY) + DSHexInt(1) + DSHexInt(1) +
                             DSHexInt(KIND_NUMBER) + kDSHexOne;
    Call("ds_list_read", {list, rows});
    const RValue& outer = Call("ds_list_find_value", {list, 0});
    ASSERT_EQ(RValue_KindOf(&outer), KIND_ARRAY);
    ASSERT_EQ(outer.array->length, 1);
    ASSERT_EQ(RValue_KindOf(&outer.array->items[0]), KIND_ARRAY);
    EXPECT_EQ(outer.array->items[0].array->items[0].real, 1.0);
    // Second version: a row count of 1 announces a flat array.
    const std::string flat = DSHexInt(302) + DSHexInt(1) + DSHexInt(KIND_ARRAY) + DSHexInt(1) + DSHexInt(2) +
                             DSHexInt(KIND_NUMBER) + kDSHexOne + DSHexInt(KIND_UNDEFINED);
    Call("ds_list_read", {list, flat});
    const RValue& flatArray = Call("ds_list_find_value", {list, 0});
    ASSERT_EQ(RValue_KindOf(&flatArray), KIND_ARRAY);
    EXPECT_EQ(flatArray.array->length, 2);
    // The legacy flag reads every value as a double and a text, and keeps the text.
    const std::string legacy = DSHexInt(303) + DSHexInt(1) + DSHexInt(KIND_NUMBER) + kDSHexOne + DSHexInt(1) + "7A";
    Call("ds_list_read", {list, legacy, 1});
    EXPECT_EQ(Text("ds_list_find_value", {list, 0}), "z");
    // Lower-case digits read alike; an unknown version leaves a list alone and a map empty.
    Call("ds_list_read", {list, "2f0100000100000000000000000000000000f03f"});
    EXPECT_EQ(Real("ds_list_find_value", {list, 0}), 1.0);
    Call("ds_list_read", {list, DSHexInt(999)});
    EXPECT_EQ(Real("ds_list_size", {list}), 1.0);
    const int32_t map = Handle("ds_map_create", {});
    Call("ds_map_add", {map, "k", 1});
    Call("ds_map_read", {map, DSHexInt(999)});
    EXPECT_EQ(Real("ds_map_size", {map}), 0.0);
    // A text cut inside a value reads the missing bytes as 0.
    Call("ds_list_read", {list, "2F01000001000000000000000000F0"});
    EXPECT_EQ(Real("ds_list_find_value", {list, 0}), 0.0);
}

TEST_F(DSBuiltinTest, TextNestedMarksComeBackAsPlainNumbers) {
    const int32_t map = Handle("ds_map_create", {});
    const int32_t list = Handle("ds_list_create", {});
    Call("ds_map_add_list", {map, "l", list});
    const int32_t copy = Handle("ds_map_create", {});
    Call("ds_map_read", {copy, Text("ds_map_write", {map})});
    EXPECT_EQ(Real("ds_map_find_value", {copy, "l"}), list);
    EXPECT_EQ(Call("ds_map_is_list", {copy, "l"}).real, 0.0);
}

TEST_F(DSBuiltinTest, TextColonFormOfMaps) {
    const int32_t map = Handle("ds_map_create", {});
    // "key" -> 1.0, "key" again -> "no", 2.0 -> "hi"
    Call("ds_map_read", {map, "1:6B6579,3FF0,3:6B6579,6E6F,2:4000,6869"});
    EXPECT_EQ(Real("ds_map_size", {map}), 2.0);
    EXPECT_EQ(Real("ds_map_find_value", {map, "key"}), 1.0);
    EXPECT_EQ(Text("ds_map_find_value", {map, 2}), "hi");
    Call("ds_map_delete", {map, "key"});
    EXPECT_EQ(Real("ds_map_exists", {map, "key"}), 0.0);
}

TEST_F(DSBuiltinTest, TextHostileInputReadsNoFurtherThanItsBytes) {
    const int32_t list = Handle("ds_list_create", {});
    const int32_t grid = Handle("ds_grid_create", {1, 1});
    const int32_t map = Handle("ds_map_create", {});
    const int32_t queue = Handle("ds_queue_create", {});
    std::string deep = DSHexInt(303) + DSHexInt(1);
    for (int i = 0; i < 10000; ++i) deep += DSHexInt(KIND_ARRAY) + DSHexInt(1);
    const std::string texts[] = {
        "2", "2F0", "zz", DSHexInt(303) + DSHexInt(0x7FFFFFFF),
        DSHexInt(303) + DSHexInt(-5), DSHexInt(303) + DSHexInt(1) + DSHexInt(KIND_STRING) + DSHexInt(0x7FFFFFF0),
        DSHexInt(303) + DSHexInt(1) + DSHexInt(KIND_ARRAY) + DSHexInt(0x7FFFFFFF), deep,
        DSHexInt(603) + DSHexInt(100000) + DSHexInt(100000), DSHexInt(403) + DSHexInt(1000000),
        DSHexInt(203) + DSHexInt(50) + DSHexInt(-3) + DSHexInt(1) + DSHexInt(KIND_INT32) + DSHexInt(4),
    };
    for (const std::string& text : texts) {
        Call("ds_list_read", {list, text});
        Call("ds_grid_read", {grid, text});
        Call("ds_map_read", {map, text});
        Call("ds_queue_read", {queue, text});
        Call("ds_stack_read", {Handle("ds_stack_create", {}), text});
        Call("ds_priority_read", {Handle("ds_priority_create", {}), text});
    }
    EXPECT_EQ(Real("ds_grid_width", {grid}), 0.0);
    // The queue's damaged head and tail stay inside the one slot read.
    EXPECT_EQ(Real("ds_queue_size", {queue}), 1.0);
    EXPECT_EQ(Call("ds_queue_dequeue", {queue}).i32, 4);
}

TEST_F(DSBuiltinTest, TextArrayHoldingItselfWritesUndefinedForTheRepeat) {
    RefDynamicArrayOfRValue* array = m_values.Array({Number(1)});
    RValue self = ArrayValue(array);
    Array_IncRef(array);
    RValue_CopyAssign(&array->items[0], &self);
    Array_DecRef(array);
    const int32_t list = Handle("ds_list_create", {});
    Call("ds_list_add", {list, self});
    EXPECT_EQ(Text("ds_list_write", {list}), "2F01000001000000" + DSHexInt(KIND_ARRAY) + DSHexInt(1) +
                                                  DSHexInt(KIND_UNDEFINED));
}
