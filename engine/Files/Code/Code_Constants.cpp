// The constant table: parallel arrays of names and values that grow by one entry per
// registration, and the lookups by name.
#include "Files/Code/Code_Constants.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Code/Code_Constants_Family.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_Header.h"
#include "Files/Option/Option_Main.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_MessageBox.h"

namespace {

struct ConstantTable {
    char** names = nullptr;
    RValue* values = nullptr;
    int32_t count = 0;
};

ConstantTable g_constants;

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameByte(unsigned char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Bytes that trimming drops: those whose signed value is at most 32 (spaces, control
// characters and every byte of 128 or above).
bool IsTrimmed(char c) {
    return static_cast<signed char>(c) <= 32;
}

std::string Trimmed(const char* text) {
    const char* start = text;
    while (*start != '\0' && IsTrimmed(*start)) ++start;
    const char* end = start + std::strlen(start);
    while (end > start && IsTrimmed(end[-1])) --end;
    return std::string(start, end);
}

// Copies value into slot with its reference, inside a collector context with no container.
void StoreValue(RValue* slot, const RValue* value) {
    GCContext_Push(nullptr);
    RValue_CopyAssign(slot, value);
    GCContext_PopOne();
}

}  // namespace

void Code_Constant_Add(const char* name, const RValue* value) {
    const int32_t at = g_constants.count;
    g_constants.names =
        static_cast<char**>(QK_REALLOC(g_constants.names, sizeof(char*) * size_t(at + 1)));
    g_constants.values =
        static_cast<RValue*>(QK_REALLOC(g_constants.values, sizeof(RValue) * size_t(at + 1)));
    ++g_constants.count;
    // New slots come zero-filled: no name, the number 0.
    if (g_constants.names[at] != nullptr) QK_FREE(g_constants.names[at]);
    g_constants.names[at] = QKStrDup(name);
    StoreValue(&g_constants.values[at], value);
}

void Code_Constant_AddReal(const char* name, double value) {
    RValue number;
    number.real = value;
    number.flags = 0;
    number.kind = KIND_NUMBER;
    Code_Constant_Add(name, &number);
}

void ConstantFamily_Register(const ConstantFamily& family) {
    bool open = true;
    switch (family.gate) {
        case Gate::Always:
            break;
        case Gate::Version2:
            open = Header_LastReadVersion2();
            break;
        case Gate::NotVersion2:
            open = !Header_LastReadVersion2();
            break;
        case Gate::ExternalCalls:
            open = !Header_NoExternalCalls();
            break;
    }
    if (!open) return;
    for (size_t i = 0; i < family.count; ++i) {
        Code_Constant_AddReal(family.entries[i].name, family.entries[i].value);
    }
}

bool Code_Constant_IsValidName(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    if (!IsAsciiLetter(bytes[0]) && bytes[0] != '_') return false;
    for (const unsigned char* c = bytes + 1; *c != '\0'; ++c) {
        if (!IsNameByte(*c)) return false;
    }
    return true;
}

bool Code_Constant_AddName(const char* text) {
    const std::string name = Trimmed(text != nullptr ? text : "");
    if (Code_Constant_IsValidName(name.c_str())) {
        Code_Constant_AddReal(name.c_str(), 0.0);
        return true;
    }
    char message[1024];
    std::snprintf(message, sizeof message, "Constant name %s  is not valid.", name.c_str());
    Win32_MessageBoxUtf8(message);
    return false;
}

bool Code_Constant_Prepare() {
    for (const std::string& name : g_GameOptions.constantNames) {
        if (!Code_Constant_AddName(name.c_str())) return false;
    }
    return true;
}

bool Code_Constant_Find(const char* name, RValue* result) {
    RValue_Free(result);
    result->real = -1.0;
    result->flags = 0;
    result->kind = KIND_NUMBER;
    if (name == nullptr) return false;
    AssetKind kind = ASSET_UNKNOWN;
    const int32_t asset = Asset_Find(name, &kind);
    if (asset >= 0) {
        result->real = asset;
        return true;
    }
    for (int32_t i = g_constants.count - 1; i >= 0; --i) {
        if (std::strcmp(g_constants.names[i], name) == 0) {
            StoreValue(result, &g_constants.values[i]);
            return true;
        }
    }
    return false;
}

const RValue* Code_Constant_FindNoCase(const char* name) {
    if (name == nullptr) return nullptr;
    for (int32_t i = g_constants.count - 1; i >= 0; --i) {
        if (strcasecmp(g_constants.names[i], name) == 0) return &g_constants.values[i];
    }
    return nullptr;
}

void Code_Constant_Free() {
    if (g_constants.names != nullptr) {
        for (int32_t i = 0; i < g_constants.count; ++i) {
            QK_FREE(g_constants.names[i]);
            RValue_Free(&g_constants.values[i]);
            RValue_InitUndefined(&g_constants.values[i]);
        }
    }
    QK_FREE(g_constants.names);
    QK_FREE(g_constants.values);
    g_constants = ConstantTable{};
}

int32_t Code_Constant_Count() {
    return g_constants.count;
}

const char* Code_Constant_NameAt(int32_t index) {
    return index >= 0 && index < g_constants.count ? g_constants.names[index] : nullptr;
}

const RValue* Code_Constant_ValueAt(int32_t index) {
    return index >= 0 && index < g_constants.count ? &g_constants.values[index] : nullptr;
}
