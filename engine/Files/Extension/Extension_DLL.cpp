#include "Files/Extension/Extension_DLL.h"

#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"

namespace {

struct DLLEntry {
    std::string name;
    int32_t argCount;
    DLLNativeRoutine routine;
};
std::vector<DLLEntry> g_Entries;

// Numbers, integers and bools pass as doubles; strings and pointers as they are.
RValue ConvertArgument(const RValue& value) {
    RValue converted = value;
    switch (RValue_KindOf(&value)) {
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL:
            converted.kind = KIND_NUMBER;
            converted.flags = 0;
            converted.real = RValue_ToReal(&value);
            break;
        default:
            break;
    }
    return converted;
}

}  // namespace

int32_t DLL_AddNative(const char* name, int32_t argCount, DLLNativeRoutine routine) {
    g_Entries.push_back({name != nullptr ? name : "", argCount, routine});
    return static_cast<int32_t>(g_Entries.size()) - 1;
}

void DLL_Call(int32_t id, int32_t argc, RValue* args, RValue* result) {
    RValue_Free(result);
    result->kind = KIND_NUMBER;
    result->flags = 0;
    result->real = 0.0;
    if (id < 0 || id >= static_cast<int32_t>(g_Entries.size())) return;
    const DLLEntry& entry = g_Entries[static_cast<size_t>(id)];
    if (argc != entry.argCount || entry.routine == nullptr) return;
    std::vector<RValue> converted;
    converted.reserve(static_cast<size_t>(argc));
    for (int32_t i = 0; i < argc; ++i) converted.push_back(ConvertArgument(args[i]));
    entry.routine(argc, converted.data(), result);
}

void DLL_FreeAll() { g_Entries.clear(); }
