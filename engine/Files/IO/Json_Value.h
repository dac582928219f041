// The conversions between values and json-c trees that every JSON user of the engine shares:
// the script-object runtime's JSON object, and the JSON builtins of the data-structure area.
//
// Text form: json-c's spaced writer ("{ \"a\": 1 }", "[ 1, 2 ]", "{ }", "[ ]"), with doubles
// written as "%.32g" plus ".0" when that text has neither a point nor an exponent, and
// infinities and NaN as the JSON strings "infinity", "-infinity" and "nan". 64-bit integers a
// double cannot hold exactly travel as the string "@i64@" + lower-case hex + "$i64$".
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Value.h"

struct json_object;

// out := the value of a scalar JSON node (out is released first): null a null pointer, true and
// false the numbers 1 and 0, integers and doubles numbers (integers read at 64 bits), strings
// strings, or the int64 they name in the int64 text form. Objects and arrays leave out as it
// was; the caller converts those.
void Json_ScalarToRValue(json_object* node, RValue* out);

// A new JSON tree for value, or null (written as JSON null) for what JSON cannot express.
// Structs and method objects become objects of their variables, script Array objects and
// engine arrays arrays, and a container met again inside itself (at any depth) gives null.
json_object* Json_FromRValue(const RValue* value);

// Nesting beyond this gives null (writing) or a parse error (reading): the conversions and
// json-c's writer all recurse.
constexpr size_t kJsonValueMaxDepth = 1000;

// Marks a container as being converted while the entry lives. Entered() is false when the
// container is already being converted further up (a cycle through any number of containers)
// or the nesting is too deep: the converter then gives null for it.
class JsonValue_PathEntry {
public:
    explicit JsonValue_PathEntry(const void* container);
    ~JsonValue_PathEntry();
    JsonValue_PathEntry(const JsonValue_PathEntry&) = delete;
    JsonValue_PathEntry& operator=(const JsonValue_PathEntry&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool m_entered = false;
};

// The JSON node of a double in the engine's text form.
json_object* Json_NewDouble(double value);

// The containers of the data-structure area: a number whose kind word carries the map mark (bit
// 31) or the list mark (bit 30) is a ds_map or ds_list handle. The area installs the
// converters; while none is installed such handles give null.
struct JsonDataStructureHooks {
    json_object* (*fromMap)(int32_t handle);
    json_object* (*fromList)(int32_t handle);
};
extern JsonDataStructureHooks g_JsonDataStructureHooks;
constexpr uint32_t kJsonMapMark = 0x80000000u;
constexpr uint32_t kJsonListMark = 0x40000000u;
