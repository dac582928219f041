// Helpers of the sequence tests.
#pragma once

#include <string>

#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Value.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"

// A value of a data-structure map as text: a string as it is, a number as std::to_string
// gives it; "<no map>" or "<none>" when the map or the key is missing.
inline std::string SequenceTestMapValue(int32_t map, const char* name) {
    CDS_Map* found = DS_MapGetById(map);
    if (found == nullptr) return "<no map>";
    RValue key{};
    RValue_SetString(&key, name);
    const DS_MapEntry* entry = found->Find(&key);
    RValue_Free(&key);
    if (entry == nullptr) return "<none>";
    if (RValue_KindOf(&entry->value) == KIND_STRING) return RValue_GetCStringOrEmpty(&entry->value);
    return std::to_string(entry->value.real);
}
