// The JSON builtins: json_encode and json_decode between ds_maps and JSON text, json_stringify
// and json_parse between any value and JSON text, and the converters of ds_map and ds_list
// handles that every JSON writer of the engine uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Function/Function_Args.h"

struct json_object;

// Installs the ds_map and ds_list converters of Json_FromRValue.
void Json_InstallDataStructureHooks();

// A json-c tree of a whole text, or null when it is no JSON (or nests deeper than
// kJsonValueMaxDepth). The caller releases the tree.
json_object* Json_ParseText(const char* text, size_t length);
// The handle of a new ds_map holding the members of a JSON object (nested objects and arrays
// become nested maps and lists).
int32_t Json_ToMap(json_object* object);
// The text of a ds_map, or "" for a handle that names no map.
std::string Json_MapToText(int32_t handle);

QK_BUILTIN(F_json_encode);
QK_BUILTIN(F_json_decode);
QK_BUILTIN(F_json_stringify);
QK_BUILTIN(F_json_parse);
