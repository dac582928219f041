#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Support/Support_DataStructures.h"
#include "FileTest_Support.h"
#include "Platform/QKObjectBase.h"

namespace {

class JsonBuiltinTest : public FileBuiltinTest {
protected:
    void SetUp() override {
        FileBuiltinTest::SetUp();
        DS_RegisterBuiltins();
    }
    void TearDown() override {
        DS_FreeAll();
        FileBuiltinTest::TearDown();
    }
    // The JSON text of the map json_decode makes of a text.
    std::string Decoded(const Arg& text) { return Text("json_encode", {Real("json_decode", {text})}); }
};

TEST_F(JsonBuiltinTest, DecodeWrapsWhatIsNoObject) {
    struct DecodeCase {
        Arg text;
        std::string encoded;
    };
    const DecodeCase cases[] = {
        {"[1,2]", "{ \"default\": [ 1.0, 2.0 ] }"},
        {"hello", "{ \"default\": \"hello\" }"},
        {5, "{ \"default\": \"5.00\" }"},
        {"\xEF\xBB\xBF \n{\"b\":[null,true]}\t", "{ \"b\": [ null, 1.0 ] }"},
        {"{\"a\":null}", "{ \"a\": null }"},
        // Quotes in a text that is no JSON never become members.
        {"x\", \"injected\": \"y", "{ \"default\": \"x\\\", \\\"injected\\\": \\\"y\" }"},
        {"{\"a\":", "{ \"default\": \"{\\\"a\\\":\" }"},
        {"[1,", "{ \"default\": \"[1,\" }"},
        {"{} {\"a\":1}", "{ \"default\": \"{} {\\\"a\\\":1}\" }"},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(Decoded(c.text), c.encoded);

    const int map = static_cast<int>(Real("json_decode", {"{\"n\":{\"m\":\"@i64@1000000000000001$i64$\"}}"}));
    const RValue& inner = Call("ds_map_find_value", {map, "n"});
    const RValue& value = Call("ds_map_find_value", {inner, "m"});
    ASSERT_EQ(RValue_KindOf(&value), KIND_INT64);
    EXPECT_EQ(value.i64, (int64_t{1} << 60) + 1);
    EXPECT_EQ(Text("json_encode", {12345}), "");
}

TEST_F(JsonBuiltinTest, StringifyNumbersAndMarks) {
    RValue big = Number(0);
    big.kind = KIND_INT64;
    struct StringifyCase {
        RValue value;
        const char* text;
    };
    RValue pow40 = big;
    pow40.i64 = int64_t{1} << 40;
    RValue pow60 = big;
    pow60.i64 = (int64_t{1} << 60) + 1;
    const StringifyCase cases[] = {
        {pow40, "1099511627776.0"},
        {pow60, "\"@i64@1000000000000001$i64$\""},
        {Number(1e40), "1.0000000000000000303786028427004e+40"},  // no ".0" after an exponent
        {Number(0.5), "0.5"},
        {Number(2), "2.0"},
    };
    for (const StringifyCase& c : cases) EXPECT_EQ(Text("json_stringify", {c.value}), c.text);

    const int map = static_cast<int>(Real("ds_map_create", {}));
    Call("ds_map_add", {map, "k", 1});
    RValue marked = Number(map);
    marked.kind |= DS_MARK_MAP;
    EXPECT_EQ(Text("json_stringify", {marked}), "{ \"k\": 1.0 }");
    EXPECT_EQ(Text("json_stringify", {Number(map)}), "0.0");
    EXPECT_EQ(Error("json_stringify", {}), "json_stringify expects a parameter");

    const RValue& parsed = Call("json_parse", {"\"@i64@1000000000000001$i64$\""});
    ASSERT_EQ(RValue_KindOf(&parsed), KIND_INT64);
    EXPECT_EQ(parsed.i64, pow60.i64);
}

// Containers met again inside themselves give null, directly or through other containers.
TEST_F(JsonBuiltinTest, CyclesEnd) {
    RValue self = Undefined();
    RefDynamicArrayOfRValue* array = Array_New();
    self.array = array;
    self.kind = KIND_ARRAY;
    Array_Resize(array, 2);
    RValue_CopyAssign(Array_ElementAt(array, 1), &self);
    EXPECT_EQ(Text("json_stringify", {self}), "[ 0.0, null ]");
    RValue_Free(Array_ElementAt(array, 1));
    RValue_Free(&self);

    const int a = static_cast<int>(Real("ds_map_create", {}));
    const int b = static_cast<int>(Real("ds_map_create", {}));
    Call("ds_map_add_map", {a, "b", b});
    Call("ds_map_add_map", {b, "a", a});
    EXPECT_EQ(Text("json_encode", {a}), "{ \"b\": { \"a\": null } }");
    // The same map twice in one tree without a cycle is written twice.
    const int c = static_cast<int>(Real("ds_map_create", {}));
    const int list = static_cast<int>(Real("ds_list_create", {}));
    Call("ds_list_add", {list, 1});
    Call("ds_map_add_list", {c, "x", list});
    RValue again = Number(list);
    again.kind |= DS_MARK_LIST;
    Call("ds_map_add", {c, "y", again});
    EXPECT_EQ(Text("json_encode", {c}), "{ \"x\": [ 1.0 ], \"y\": [ 1.0 ] }");
}

TEST_F(JsonBuiltinTest, ParseGivesStructsAndArrays) {
    const RValue& object = Call("json_parse", {"{\"a\":[1,\"s\",null,{}]}"});
    ASSERT_EQ(RValue_KindOf(&object), KIND_OBJECT);
    EXPECT_STREQ(object.object->m_className, "___struct___");
    EXPECT_EQ(Text("json_stringify", {object}), "{ \"a\": [ 1.0, \"s\", null, { } ] }");

    const RValue& array = Call("json_parse", {"[true]"});
    ASSERT_EQ(RValue_KindOf(&array), KIND_ARRAY);
    ASSERT_EQ(Array_Length(array.array), 1);
    EXPECT_EQ(RValue_KindOf(&array.array->items[0]), KIND_NUMBER);
    EXPECT_EQ(array.array->items[0].real, 1);

    EXPECT_EQ(Error("json_parse", {"{nope"}), "JSON parse error");
    EXPECT_EQ(Error("json_parse", {"[1] trailing"}), "JSON parse error");
    EXPECT_EQ(Error("json_parse", {5}), "json_parse : expects a string argument");
    // Nesting beyond the bound is refused, never followed down the stack.
    EXPECT_EQ(Error("json_parse", {std::string(100000, '[')}), "JSON parse error");
}

TEST_F(JsonBuiltinTest, LoadCsv) {
    m_folders.WriteProgram("table.csv", "a,\"b,c\"\r\nd\r\n");
    const int grid = static_cast<int>(Real("load_csv", {"table.csv"}));
    ASSERT_GE(grid, 0);
    EXPECT_EQ(Real("ds_grid_width", {grid}), 2);
    EXPECT_EQ(Real("ds_grid_height", {grid}), 2);
    EXPECT_EQ(Text("ds_grid_get", {grid, 0, 0}), "a");
    EXPECT_EQ(Text("ds_grid_get", {grid, 1, 0}), "b,c");
    EXPECT_EQ(Text("ds_grid_get", {grid, 0, 1}), "d");
    EXPECT_EQ(Real("ds_grid_get", {grid, 1, 1}), 0);

    EXPECT_EQ(Real("load_csv", {"missing.csv"}), -1);
    EXPECT_EQ(Error("load_csv", {3}), "load_csv - parameter should be a filename");
    // A long first line over many short lines would make a grid far larger than the file.
    std::string wide(20000, ',');
    for (int i = 0; i < 2000; ++i) wide += "\nx";
    m_folders.WriteSave("wide.csv", wide);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Real("load_csv", {"wide.csv"}), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("too large"), std::string::npos);
}

}  // namespace
