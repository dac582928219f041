#include "Files/Extension/Extension_DLL.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Extension/Extension_CallbackSet.h"
#include "Files/Extension/Extension_Callbacks.h"
#include "Files/Extension/Extension_DLLShapes.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr size_t kDLLPathCapacity = 1024;

struct DLLEntry {
    // What a call reads first, together at the front of the entry.
    void* address = nullptr;
    // Functions of numbers only with a number result: called straight with the values.
    DLLNumberCall numberCall = nullptr;
    void* module = nullptr;
    DLLNativeRoutine native = nullptr;  // entries registered without a library
    int32_t argCount = 0;
    // argCount while the entry is a loaded library function of numbers only (numberCall set),
    // else -1: external_call's common path tests this one field.
    int32_t numberCallCount = -1;
    int32_t convention = 0;
    bool returnsText = false;
    bool stringArgs[kDLLFlagPositions] = {};
    std::string path;
    std::string name;
};

std::vector<DLLEntry> g_DLLEntries;

// The command-line options ("-ext" turns calls off), looked up once.
const CommandLineOptions& g_DLLOptions = Options_Get();

// The table key of a library name: joined to the program folder and folded ("" when unusable).
std::string DLLPath_Resolve(const char* path) {
    if (path == nullptr || *path == '\0') return "";
    const std::string program = LoadSave_ProgramFolder();
    if (program.empty()) return "";
    std::string full = Path_FoldFull(path, program);
    return full.size() < kDLLPathCapacity ? full : std::string();
}

// The real path of a folder with a trailing '/', or "" when it does not exist.
std::string DLLPath_RealFolder(const std::string& folder) {
    if (folder.empty()) return "";
    char buffer[PATH_MAX];
    if (realpath(folder.c_str(), buffer) == nullptr) return "";
    std::string real = buffer;
    if (real.back() != '/') real += '/';
    return real;
}

// True when candidate, with every symlink and ".." resolved, is a file inside the program
// folder and outside the save folder; real receives that path.
bool DLLPath_IsAllowed(const std::string& candidate, std::string& real) {
    char buffer[PATH_MAX];
    if (realpath(candidate.c_str(), buffer) == nullptr) return false;
    const std::string program = DLLPath_RealFolder(LoadSave_ProgramFolder());
    const std::string save = DLLPath_RealFolder(LoadSave_SaveFolder());
    std::string rest;
    if (!Path_RestInFolder(buffer, program, rest) || rest.empty()) return false;
    if (!save.empty() && Path_RestInFolder(buffer, save, rest)) return false;
    real = buffer;
    return true;
}

void* DLLLibrary_OpenChecked(const std::string& candidate, int& error) {
    std::string real;
    if (!DLLPath_IsAllowed(candidate, real)) {
        error = errno != 0 ? errno : EACCES;
        return nullptr;
    }
    void* module = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        error = ENOEXEC;
        Console_Debug().Output("%s\n", dlerror());
    }
    return module;
}

// Opens the library at path, else the first of its name variants in the same folder.
void* DLLLibrary_Open(const std::string& path, int& error) {
    errno = 0;
    void* module = DLLLibrary_OpenChecked(path, error);
    if (module != nullptr) return module;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find('.');
    if (dot == std::string::npos) return nullptr;
    const std::string stem = file.substr(0, dot);
    static const char* const kVariants[] = {"lib%s.so",     "%s_x64.so",     "lib%s_x64.so",  "%s_arm.so",
                                            "lib%s_arm.so", "%s_arm64.so",   "lib%s_arm64.so"};
    for (const char* variant : kVariants) {
        std::string name(stem.size() + 16, '\0');
        name.resize(static_cast<size_t>(std::snprintf(name.data(), name.size(), variant, stem.c_str())));
        module = DLLLibrary_OpenChecked(folder + name, error);
        if (module != nullptr) return module;
    }
    return nullptr;
}

// The module of an entry with this path whose library is loaded, or null: one load serves
// every function of a library, so DLL_Free closes it once.
void* DLLTable_LoadedModule(const std::string& path) {
    for (const DLLEntry& entry : g_DLLEntries) {
        if (entry.native == nullptr && entry.module != nullptr && entry.path == path) return entry.module;
    }
    return nullptr;
}

int32_t DLLTable_FindEntry(const std::string& path, const char* name) {
    int32_t index = -1;
    for (size_t i = 0; i < g_DLLEntries.size(); ++i) {
        const DLLEntry& entry = g_DLLEntries[i];
        if (entry.native == nullptr && entry.path == path && entry.name == name) index = static_cast<int32_t>(i);
    }
    return index;
}

// Grows the table's capacity in steps of five, as the entries are appended.
DLLEntry& DLLTable_Append() {
    if (g_DLLEntries.size() == g_DLLEntries.capacity()) g_DLLEntries.reserve(g_DLLEntries.capacity() + 5);
    return g_DLLEntries.emplace_back();
}

// The address of name (convention 0), else of its decorated form "_name@bytes" (convention 1).
void* DLLSymbol_Find(void* module, const char* name, int32_t argCount, const bool* stringArgs, int32_t& convention) {
    void* address = dlsym(module, name);
    convention = 0;
    if (address != nullptr) return address;
    int32_t bytes = 0;
    for (int32_t i = 0; i < argCount; ++i) bytes += stringArgs != nullptr && stringArgs[i] ? 4 : 8;
    const std::string decorated = "_" + std::string(name) + "@" + std::to_string(bytes);
    convention = 1;
    return dlsym(module, decorated.c_str());
}

// Numbers, integers and bools pass as doubles; strings and pointers as they are.
RValue DLLArgument_Convert(const RValue& value) {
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

void DLLCall_Native(const DLLEntry& entry, int32_t argc, RValue* args, RValue* result) {
    std::vector<RValue> converted;
    converted.reserve(static_cast<size_t>(argc));
    for (int32_t i = 0; i < argc; ++i) converted.push_back(DLLArgument_Convert(args[i]));
    entry.native(argc, converted.data(), result);
}

// True when every value is of kind number (kind 0), so a number-only call reads them as they are.
inline bool DLLArguments_AllNumbers(const RValue* args, int32_t argc) {
    uint32_t kinds = 0;
    for (int32_t i = 0; i < argc; ++i) kinds |= RValue_KindOf(&args[i]);
    return kinds == KIND_NUMBER;
}

// A number-only call; the common short shapes are called here directly, the rest through the
// entry's shape.
inline double DLLNumbers_Call(const DLLEntry& entry, int32_t argc, const RValue* a) {
    switch (argc) {
        case 0: return reinterpret_cast<double (*)()>(entry.address)();
        case 1: return reinterpret_cast<double (*)(double)>(entry.address)(a[0].real);
        case 2: return reinterpret_cast<double (*)(double, double)>(entry.address)(a[0].real, a[1].real);
        case 3:
            return reinterpret_cast<double (*)(double, double, double)>(entry.address)(a[0].real, a[1].real, a[2].real);
        default: return entry.numberCall(entry.address, a);
    }
}

void DLLCall_Library(const DLLEntry& entry, RValue* args, RValue* result) {
    // Only the first argCount slots are read by the call; each is cleared as it is filled (a
    // whole-array clear costs more than the call itself).
    double numbers[kDLLFlagPositions];
    const char* texts[kDLLFlagPositions];
    unsigned textMask = 0;
    for (int32_t i = 0; i < entry.argCount; ++i) {
        const RValue& value = args[i];
        numbers[i] = 0.0;
        texts[i] = nullptr;
        switch (RValue_KindOf(&value)) {
            case KIND_NUMBER:
                numbers[i] = value.real;
                break;
            case KIND_INT32:
            case KIND_INT64:
            case KIND_BOOL:
                numbers[i] = RValue_ToReal(&value);
                break;
            case KIND_PTR:
                texts[i] = static_cast<const char*>(value.ptr);
                break;
            case KIND_STRING:
                texts[i] = RValue_GetCString(&value);
                break;
            default:
                break;
        }
        if (entry.stringArgs[i]) textMask |= 1u << i;
    }
    const DLLShapeCall call = DLL_FindShape(entry.argCount, textMask, entry.returnsText);
    if (call == nullptr) return;
    const DLLCallResult returned = call(entry.address, numbers, texts);
    if (!entry.returnsText) {
        result->real = returned.real;
        return;
    }
    if (returned.text != nullptr) {
        RValue_SetString(result, returned.text);
        return;
    }
    // A string without text stands for a null result.
    result->kind = KIND_STRING;
    result->flags = 0;
    result->str = nullptr;
}

}  // namespace

int32_t DLL_AddNative(const char* name, int32_t argCount, DLLNativeRoutine routine) {
    DLLEntry& entry = DLLTable_Append();
    entry.name = name != nullptr ? name : "";
    entry.argCount = argCount;
    entry.native = routine;
    return static_cast<int32_t>(g_DLLEntries.size()) - 1;
}

int32_t DLL_Define(const char* path, const char* functionName, int32_t /*kind*/, int32_t argCount,
                   const bool* stringArgs, bool returnsText) {
    const char* name = functionName != nullptr ? functionName : "";
    if (argCount > kDLLMaxArguments) {
        Console_Debug().Output("ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n", name,
                               argCount);
        return -1;
    }
    bool anyText = false;
    for (int32_t i = 0; stringArgs != nullptr && i < argCount; ++i) anyText = anyText || stringArgs[i];
    if (argCount > 4 && anyText) {
        Console_Debug().Output(
            "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all numbers\n", name);
        return -1;
    }
    if (argCount < 0 || *name == '\0') return -1;
    const std::string resolved = DLLPath_Resolve(path);
    void* module = resolved.empty() ? nullptr : DLLTable_LoadedModule(resolved);
    if (module == nullptr) {
        int error = ENOENT;
        if (!resolved.empty()) module = DLLLibrary_Open(resolved, error);
        if (module == nullptr) {
            Console_Debug().Output("LoadLibraryW %s failed with error code %d\n", path != nullptr ? path : "", error);
            return -1;
        }
    }
    int32_t index = DLLTable_FindEntry(resolved, name);
    if (index >= 0) {
        g_DLLEntries[static_cast<size_t>(index)].module = module;
    } else {
        int32_t convention = 0;
        void* address = DLLSymbol_Find(module, name, argCount, stringArgs, convention);
        if (address == nullptr) {
            // Nothing of the table refers to the library yet: give back this load.
            if (DLLTable_LoadedModule(resolved) != module) dlclose(module);
            return -1;
        }
        DLLEntry& entry = DLLTable_Append();
        entry.path = resolved;
        entry.module = module;
        entry.name = name;
        entry.address = address;
        entry.convention = convention;
        index = static_cast<int32_t>(g_DLLEntries.size()) - 1;
    }
    DLLEntry& entry = g_DLLEntries[static_cast<size_t>(index)];
    entry.argCount = argCount;
    for (int32_t i = 0; i < kDLLFlagPositions; ++i) entry.stringArgs[i] = stringArgs != nullptr && stringArgs[i];
    entry.returnsText = returnsText;
    bool numbersOnly = !returnsText;
    for (int32_t i = 0; i < argCount; ++i) numbersOnly = numbersOnly && !entry.stringArgs[i];
    entry.numberCall = numbersOnly ? DLL_FindNumberShape(argCount) : nullptr;
    entry.numberCallCount = entry.numberCall != nullptr ? argCount : -1;
    if (std::strstr(name, "RegisterCallbacks") != nullptr) {
        reinterpret_cast<ExtensionRegisterCallbacksFn>(entry.address)(
            ExtensionCallback_PostMapEvent, ExtensionCallback_MapCreate, ExtensionCallback_MapAddDouble,
            ExtensionCallback_MapAddString);
    }
    return index;
}

namespace {

// DLL_Call's body, shared with the external_call builtin so that its hot path is one function.
inline void DLLCall_Entry(int32_t index, int32_t argc, RValue* args, RValue* result) {
    RValue_SetReal(result, 0.0);
    if (index < 0 || index >= static_cast<int32_t>(g_DLLEntries.size())) return;
    const DLLEntry& entry = g_DLLEntries[static_cast<size_t>(index)];
    if (argc != entry.argCount) return;
    if (entry.native != nullptr) {
        DLLCall_Native(entry, argc, args, result);
        return;
    }
    if (entry.module == nullptr || entry.address == nullptr) return;
    if (!g_DLLOptions.externalCalls) return;
    if (entry.numberCall != nullptr && DLLArguments_AllNumbers(args, argc)) {
        result->real = DLLNumbers_Call(entry, argc, args);
        return;
    }
    DLLCall_Library(entry, args, result);
}

}  // namespace

void DLL_Call(int32_t index, int32_t argc, RValue* args, RValue* result) { DLLCall_Entry(index, argc, args, result); }

namespace {

// external_call in full: the id read through the argument reader when it is not a number, the
// count checked, then every check of DLL_Call in order.
[[gnu::noinline]] void DLLExternalCall_General(RValue* result, int32_t argc, RValue* args) {
    int32_t id = -1;
    if (argc > 0) id = RValue_KindOf(&args[0]) == KIND_NUMBER ? Real_ToInt32Bits(args[0].real) : QKGetInt32(args, 0);
    if (id < 0) {
        RValue_SetReal(result, -1.0);
        return;
    }
    const int32_t count = argc - 1;
    if (count > kDLLMaxArguments) {
        RValue_SetReal(result, 0.0);
        return;
    }
    // The call reads exactly count values (at most 16, checked above) in place; the builtin's
    // arguments are already plain copies, so nothing is copied again.
    DLLCall_Entry(id, count, args + 1, result);
}

}  // namespace

// The common call (a number id, a loaded function of numbers only, number arguments, a result
// holding nothing) is made here with as little as possible around it; anything else, and every
// failing check, takes the general path, which gives the answer the checks in order give.
void DLL_ExternalCall(RValue* result, int32_t argc, RValue* args) {
    // The count is checked before any argument is read: at most 16 follow the id.
    const int32_t count = argc - 1;
    // A result of a counted kind or a pointer may hold something to release: the general path
    // releases it.
    constexpr uint32_t kResultKindsToRelease = RVALUE_COUNTED_KIND_BITS | (1u << KIND_PTR);
    if (static_cast<uint32_t>(count) > static_cast<uint32_t>(kDLLMaxArguments) ||
        ((kResultKindsToRelease >> (result->kind & 0x1Fu)) & 1u) != 0) [[unlikely]] {
        DLLExternalCall_General(result, argc, args);
        return;
    }
    // The id and every argument must be numbers. Two arguments, the commonest shape, are tested
    // without a loop.
    const RValue* values = args + 1;
    const bool allNumbers = count == 2 ? ((args[0].kind | values[0].kind | values[1].kind) & RVALUE_KIND_MASK) == 0
                                       : RValue_KindOf(&args[0]) == KIND_NUMBER && DLLArguments_AllNumbers(values, count);
    // An id in the table is a whole number from 0 up: truncating it here gives what the general
    // conversion gives; any other number (negative, huge, NaN) takes the general path.
    const double idReal = args[0].real;
    if (!allNumbers || !(idReal >= 0.0 && idReal < static_cast<double>(g_DLLEntries.size()))) [[unlikely]] {
        DLLExternalCall_General(result, argc, args);
        return;
    }
    const DLLEntry& entry = g_DLLEntries[static_cast<size_t>(idReal)];
    if (entry.numberCallCount != count || !g_DLLOptions.externalCalls) [[unlikely]] {
        DLLExternalCall_General(result, argc, args);
        return;
    }
    const double returned =
        count == 2 ? reinterpret_cast<double (*)(double, double)>(entry.address)(values[0].real, values[1].real)
                   : DLLNumbers_Call(entry, count, values);
    result->real = returned;
    result->flags = 0;
    result->kind = KIND_NUMBER;
}

void DLL_Free(const char* path) {
    const std::string resolved = DLLPath_Resolve(path);
    if (resolved.empty()) return;
    void* module = nullptr;
    for (DLLEntry& entry : g_DLLEntries) {
        if (entry.native != nullptr || entry.path != resolved || entry.module == nullptr) continue;
        module = entry.module;
        entry.module = nullptr;
        entry.numberCallCount = -1;
    }
    if (module != nullptr) dlclose(module);
}

void DLL_FreeAll() {
    std::vector<void*> closed;
    for (DLLEntry& entry : g_DLLEntries) {
        if (entry.module == nullptr) continue;
        bool seen = false;
        for (void* module : closed) seen = seen || module == entry.module;
        if (!seen) {
            closed.push_back(entry.module);
            dlclose(entry.module);
        }
    }
    g_DLLEntries.clear();
    g_DLLEntries.shrink_to_fit();
}
