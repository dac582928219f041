// Every member of the builtin classes under its name, with its "length" and attributes.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_Date.h"
#include "Files/ScriptObjects/JS_GlobalBoolean.h"
#include "Files/ScriptObjects/JS_RegExp.h"
#include "Files/ScriptObjects/JS_String.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

struct MemberRow {
    const char* name;
    int32_t length;  // -1: not a function
    uint32_t attributes;
};

class MembersTest : public ClassesTest {
  protected:
    void ExpectMembers(QKObjectBase* object, const char* label, const std::vector<MemberRow>& rows) {
        ASSERT_NE(object, nullptr) << label;
        for (const MemberRow& row : rows) {
            const RValue cell = Own(object, row.name);
            ASSERT_NE(KindOf(cell), KIND_UNSET) << label << "." << row.name;
            EXPECT_EQ(cell.flags & 7u, row.attributes) << label << "." << row.name;
            if (row.length < 0) continue;
            QKObjectBase* function = JS_ObjectOf(&cell);
            ASSERT_TRUE(function != nullptr && function->m_kind == OBJECT_KIND_METHOD)
                << label << "." << row.name;
            EXPECT_EQ(JS_FunctionLength(function), row.length) << label << "." << row.name;
        }
    }
};

TEST_F(MembersTest, PrototypesAndConstructors) {
    ExpectMembers(g_JSArrayPrototype, "Array.prototype",
                  {{"toString", 0, 6},    {"toLocaleString", 0, 6}, {"concat", 1, 6},
                   {"join", 0, 6},        {"pop", 0, 6},            {"push", 1, 6},
                   {"reverse", 0, 6},     {"shift", 0, 6},          {"slice", 2, 6},
                   {"sort", 1, 6},        {"splice", 2, 6},         {"unshift", 1, 6},
                   {"indexOf", 1, 6},     {"lastIndexOf", 1, 6},    {"every", 1, 6},
                   {"some", 1, 6},        {"forEach", 1, 6},        {"map", 1, 6},
                   {"filter", 1, 6},      {"reduce", 1, 6},         {"reduceRight", 1, 6}});
    ExpectMembers(g_JSFunctionPrototype, "Function.prototype",
                  {{"toString", 0, 6}, {"apply", 1, 6}, {"call", 1, 6}, {"bind", 1, 6},
                   {"constructor", 0, 0}});
    ExpectMembers(g_JSBooleanPrototype, "Boolean.prototype",
                  {{"toString", 0, 0}, {"valueOf", 0, 0}, {"constructor", 0, 0}});

    std::vector<MemberRow> dateRows;
    for (const char* name :
         {"toString", "toDateString", "toTimeString", "toLocaleString", "toLocaleDateString",
          "toLocaleTimeString", "valueOf", "getTime", "getFullYear", "getUTCFullYear", "getMonth",
          "getUTCMonth", "getDate", "getUTCDate", "getDay", "getUTCDay", "getHours", "getUTCHours",
          "getMinutes", "getUTCMinutes", "getSeconds", "getUTCSeconds", "getMilliseconds",
          "getUTCMilliseconds", "getTimezoneOffset", "setTime", "setMilliseconds",
          "setUTCMilliseconds", "setSeconds", "setUTCSeconds", "setMinutes", "setUTCMinutes",
          "setHours", "setUTCHours", "setDate", "setUTCDate", "setMonth", "setUTCMonth",
          "setFullYear", "setUTCFullYear", "toUTCString", "toISOString", "toJSON"}) {
        dateRows.push_back({name, 0, 6});
    }
    dateRows.push_back({"constructor", 7, 0});
    ExpectMembers(g_JSDatePrototype, "Date.prototype", dateRows);
    ExpectMembers(GlobalObject("Date"), "Date", {{"now", 0, 0}, {"UTC", 7, 0}, {"parse", 0, 0}});

    ExpectMembers(g_JSRegExpPrototype, "RegExp.prototype",
                  {{"toString", 0, 6}, {"exec", 1, 6}, {"test", 1, 6}, {"constructor", 2, 0}});
    ExpectMembers(g_JSStringPrototype, "String.prototype",
                  {{"toString", 0, 6},          {"valueOf", 0, 6},       {"charAt", 1, 6},
                   {"charCodeAt", 1, 6},        {"concat", 1, 6},        {"indexOf", 1, 6},
                   {"lastIndexOf", 1, 6},       {"localeCompare", 1, 6}, {"match", 1, 6},
                   {"replace", 2, 6},           {"search", 1, 6},        {"slice", 2, 6},
                   {"split", 2, 6},             {"substring", 2, 6},     {"toLowerCase", 0, 6},
                   {"toLocaleLowerCase", 0, 6}, {"toUpperCase", 0, 6},   {"toLocaleUpperCase", 0, 6},
                   {"trim", 0, 6},              {"constructor", 1, 0},   {"length", -1, 0}});
    ExpectMembers(GlobalObject("String"), "String", {{"fromCharCode", 1, 0}});
    ExpectMembers(GlobalObject("JSON"), "JSON", {{"parse", 0, 6}, {"stringify", 0, 6}});
    ExpectMembers(m_global, "global",
                  {{"String", 1, 0}, {"Math", -1, 0}, {"Date", 7, 0}, {"RegExp", 2, 0}, {"JSON", -1, 0}});
}

TEST_F(MembersTest, MathConstantsAndFunctions) {
    QKObjectBase* math = GlobalObject("Math");
    EXPECT_STREQ(JS_ClassNameOf(math), "Math");
    struct Constant {
        const char* name;
        uint64_t bits;
    } constants[] = {{"E", 0x4005BF0A8B145769},      {"LN10", 0x40026BB1BBB55516},
                     {"LN2", 0x3FE62E42FEFA39EF},    {"LOG2E", 0x3FF71547652B82FE},
                     {"LOG10E", 0x3FDBCB7B1526E50E}, {"PI", 0x400921FB54442D18},
                     {"SQRT1_2", 0x3FE6A09E667F3BCD}, {"SQRT2", 0x3FF6A09E667F3BCD}};
    for (const Constant& c : constants) {
        const RValue cell = Own(math, c.name);
        EXPECT_EQ(std::bit_cast<uint64_t>(cell.real), c.bits) << c.name;
        EXPECT_EQ(cell.flags, 0u) << c.name;
    }
    std::vector<MemberRow> rows;
    for (const char* name : {"abs", "acos", "asin", "atan", "atan2", "ceil", "cos", "exp", "floor",
                             "log", "max", "min", "pow", "random", "round", "sin", "sqrt", "tan"}) {
        rows.push_back({name, 0, 0});
    }
    ExpectMembers(math, "Math", rows);
}

}  // namespace
