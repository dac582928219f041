// The members a struct contributes to a JSON object: the JSON encoder turns a struct value into
// a JSON object through this routine.
#pragma once

struct QKObjectBase;
struct RValue;
struct json_object;

// The encoder's conversion of one value (recursively, for nested structs and arrays).
using JSONValueConverter = json_object* (*)(const RValue* value);

// A new JSON object with one member per entry of the struct's named variables, in storage
// order, named by the entry's name; unset values and function objects (method values) are
// left out.
json_object* JS_StructToJSON(QKObjectBase* object, JSONValueConverter convert);
