// The JSON object of the script-object runtime: parse (json-c's tokener, the tree turned into
// plain objects and Array objects) and stringify (the engine's JSON encoder).
#pragma once

#include "Files/Code/Code_Value.h"

struct json_object;

// out := the script value of a json-c tree: objects become plain objects (members attributes
// 7), arrays Array objects (elements attributes 6), scalars as Json_ScalarToRValue gives them.
void JSON_ToScriptValue(json_object* node, RValue* out);

void JS_SetupJSON();
