// Argument and result helpers shared by the data-structure builtins.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Support/Support_DataStructures.h"
#include "Platform/MemoryManager.h"

// The container whose handle is argument i, or null after "Data structure with index does not
// exist.".
template <typename T>
T* DS_ArgContainer(DS_Table<T>& table, const RValue* args, int32_t i) {
    T* container = table.Get(QKGetInt32(args, i));
    if (container == nullptr) DS_RaiseNoSuchStructure();
    return container;
}

inline void DS_ReturnBool(RValue* result, bool flag) {
    RValue_Free(result);
    result->real = flag ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = KIND_BOOL;
}

// A copy of value for game code (marks cleared), or undefined for null.
inline void DS_ReturnCopy(RValue* result, const RValue* value) {
    if (value == nullptr) return;
    DS_CopyOut(result, value);
}

// The result becomes the text (an empty string for none); the memory-manager text is freed.
inline void DS_ReturnText(RValue* result, char* text) {
    RValue_SetString(result, text != nullptr ? text : "");
    QK_FREE(text);
}

// The optional legacy flag of the read builtins: a third argument as int32 > 0.
inline bool DS_ArgLegacyFlag(int32_t argc, const RValue* args) {
    return argc > 2 && QKGetInt32(args, 2) > 0;
}
