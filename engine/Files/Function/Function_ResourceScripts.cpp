// The script builtins of the resource group: script_exists, script_get_name, script_execute
// and script_execute_ext.
#include <algorithm>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Method.h"
#include "Files/Function/Function_Resource.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/Variable/Variable_GlobalArguments.h"
#include "Platform/CScriptRef.h"

namespace {

constexpr int32_t kResourceScriptBuiltinLimit = 100000;

bool ResourceScriptIsBuiltin(int32_t id) { return id >= 0 && id < kResourceScriptBuiltinLimit && id < Function_Count(); }

// The builtin at index `id` with these arguments, into the caller's result.
void ResourceScriptCallBuiltin(RValue* result, CInstance* self, CInstance* other, int32_t id, int32_t count,
                               RValue* values) {
    std::vector<RValue*> pointers;
    for (int32_t i = 0; i < count; ++i) pointers.push_back(&values[i]);
    Builtin_Call(self, other, result, count, id, pointers.data());
}

// Counted copies of argument values, released when it goes.
class ResourceScriptCopies {
public:
    ResourceScriptCopies(const RValue* values, int32_t count) : m_values(static_cast<size_t>(count)) {
        for (int32_t i = 0; i < count; ++i) {
            RValue_InitUndefined(&m_values[i]);
            RValue_CopyAssign(&m_values[i], &values[i]);
            m_pointers.push_back(&m_values[i]);
        }
    }
    ~ResourceScriptCopies() {
        for (RValue& value : m_values) RValue_Free(&value);
    }
    ResourceScriptCopies(const ResourceScriptCopies&) = delete;
    ResourceScriptCopies& operator=(const ResourceScriptCopies&) = delete;

    int32_t Count() const { return static_cast<int32_t>(m_values.size()); }
    RValue* Values() { return m_values.data(); }
    RValue** Pointers() { return m_pointers.data(); }

private:
    std::vector<RValue> m_values;
    std::vector<RValue*> m_pointers;
};

// Runs script id - 100000 with copies of the values, reporting their number as argument_count
// while it runs; the script's result is copied into the builtin's.
void ResourceScriptPerform(RValue* result, CInstance* self, CInstance* other, int32_t id, int32_t count,
                           const RValue* values) {
    ResourceScriptCopies copies(values, count);
    RValue scriptResult;
    RValue_InitUndefined(&scriptResult);
    {
        ScriptArgumentsScope reported(count, copies.Pointers());
        ScriptArguments block = {count, copies.Values()};
        Script_Perform(id, self, other, count, &scriptResult, &block);
    }
    RValue_CopyAssign(result, &scriptResult);
    RValue_Free(&scriptResult);
}

bool ResourceScriptExists(int32_t id) {
    return id >= FUNCTION_ID_SCRIPT_BASE && Script_Exists(id - FUNCTION_ID_SCRIPT_BASE);
}

const CScriptRef* ResourceScriptMethod(const RValue* value) {
    if (RValue_KindOf(value) != KIND_OBJECT || value->object == nullptr) return nullptr;
    if (value->object->m_kind != OBJECT_KIND_METHOD) return nullptr;
    return static_cast<const CScriptRef*>(value->object);
}

void ResourceScriptNameOfId(RValue* result, int32_t id) {
    if (id >= FUNCTION_ID_SCRIPT_BASE) {
        RValue_SetString(result, Script_GetName(id));
        return;
    }
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine routine = nullptr;
    int32_t argCount = 0;
    if (id >= 0 && Function_GetEntry(id, &entry, &routine, &argCount)) {
        RValue_SetString(result, entry->name);
        return;
    }
    RValue_SetString(result, "<unknown>");
}

}  // namespace

QK_BUILTIN(F_script_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Script_Exists(QKGetInt32(a.Values(), 0)) ? 1.0 : 0.0);
}

QK_BUILTIN(F_script_get_name) {
    CBuiltinArgs<1> a(argc, args);
    if (const CScriptRef* method = ResourceScriptMethod(&a.Values()[0])) {
        const int32_t id = Method_FunctionId(method);
        if (id >= 0) ResourceScriptNameOfId(result, id);
        return;
    }
    ResourceScriptNameOfId(result, QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_script_execute) {
    if (argc < 1) {
        Code_Error("Trying to execute non-existing script.");
        return;
    }
    const int32_t id = QKGetInt32(args, 0);
    const int32_t count = argc - 1;
    if (ResourceScriptIsBuiltin(id)) {
        ResourceScriptCallBuiltin(result, self, other, id, count, args + 1);
        return;
    }
    if (!ResourceScriptExists(id)) {
        Code_Error("Trying to execute non-existing script.");
        return;
    }
    ResourceScriptPerform(result, self, other, id, count, args + 1);
}

QK_BUILTIN(F_script_execute_ext) {
    if (argc < 1) {
        Code_Error("Trying to execute non-existing script.");
        return;
    }
    const RValue* list = nullptr;
    int32_t length = 0;
    if (argc > 1 && RValue_KindOf(&args[1]) == KIND_ARRAY && args[1].array != nullptr) {
        list = args[1].array->items;
        length = args[1].array->length;
    }
    int32_t start = 0;
    int32_t count = length;
    if (argc > 2) {
        start = QKGetInt32(args, 2);
        if (start < 0 || start > length) {
            Code_Error("array base offset %d is out of range 0..%d", start, length);
            return;
        }
        count = length - start;
    }
    if (argc > 3) count = std::max(0, std::min(count, QKGetInt32(args, 3)));
    const RValue* selected = list != nullptr ? list + start : nullptr;
    if (g_GameData.header.newerRuntime && ResourceScriptMethod(&args[0]) != nullptr) {
        ResourceScriptCopies copies(selected, count);
        JS_CallIfFunction(Self_AsObject(self), result, &args[0], count, copies.Values());
        return;
    }
    const int32_t id = QKGetInt32(args, 0);
    if (ResourceScriptIsBuiltin(id)) {
        // The builtin gets the arguments after the first as they were given.
        ResourceScriptCallBuiltin(result, self, other, id, argc - 1, args + 1);
        return;
    }
    if (!ResourceScriptExists(id)) {
        Code_Error("Trying to execute non-existing script.");
        return;
    }
    ResourceScriptPerform(result, self, other, id, count, selected);
}
