// Reading the event maps that the asynchronous request list delivers, and recording the
// events a test's handlers saw.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace asynctest {

// The entry of a key text in the map, or null (map or key missing).
inline const RValue* MapEntry(int32_t map, const char* key) {
    DsMutexHold hold;
    CDS_Map* record = DS_MapGetById(map);
    if (record == nullptr) return nullptr;
    RValue name;
    RValue_InitUndefined(&name);
    RValue_SetString(&name, key);
    DS_MapEntry* entry = record->Find(&name);
    RValue_Free(&name);
    return entry != nullptr ? &entry->value : nullptr;
}

// The number under the key; NaN when absent or not a number.
inline double MapReal(int32_t map, const char* key) {
    const RValue* value = MapEntry(map, key);
    if (value == nullptr || RValue_KindOf(value) != KIND_NUMBER) return std::numeric_limits<double>::quiet_NaN();
    return value->real;
}

// The text under the key; "<none>" when absent or not a string.
inline std::string MapText(int32_t map, const char* key) {
    const RValue* value = MapEntry(map, key);
    if (value == nullptr || RValue_KindOf(value) != KIND_STRING) return "<none>";
    return RValue_GetCStringOrEmpty(value);
}

}  // namespace asynctest
