// The call paths that share the function id space with the builtins: lookup by name, extension
// calls, calls of function values and calls through the slots of compiled code.
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Extension/Extension_DLL.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_FunctionPrototype.h"
#include "Platform/CScriptRef.h"

namespace {

// Argument copies that hold their references until the call returns.
class ArgumentCopies {
public:
    ArgumentCopies(int32_t argc, RValue* const* args) : m_values(static_cast<size_t>(argc > 0 ? argc : 0)) {
        for (size_t i = 0; i < m_values.size(); ++i) {
            RValue_InitUndefined(&m_values[i]);
            RValue_CopyAssign(&m_values[i], args[i]);
        }
    }
    ~ArgumentCopies() {
        for (RValue& value : m_values) {
            RValue_Free(&value);
            RValue_InitUndefined(&value);
        }
    }
    ArgumentCopies(const ArgumentCopies&) = delete;
    ArgumentCopies& operator=(const ArgumentCopies&) = delete;
    RValue* Data() { return m_values.data(); }
    int32_t Count() const { return static_cast<int32_t>(m_values.size()); }

private:
    std::vector<RValue> m_values;
};

bool IsNumberLike(const RValue* value) {
    const uint32_t kind = RValue_KindOf(value);
    return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

// A script called by index with the caller's self: its compiled function, else its code entry.
RValue* CallScript(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t index,
                   RValue** args) {
    CScript* script = Script_GetByIndex(index);
    if (script == nullptr) return result;
    if (script->m_code == nullptr && script->m_compiled != nullptr && script->m_compiled->function != nullptr) {
        RValue_Free(result);
        RValue_InitUndefined(result);
        return script->m_compiled->function(self, other, result, argc, args);
    }
    ArgumentCopies copies(argc, args);
    ScriptArguments arguments{copies.Count(), copies.Data()};
    Script_Perform(index, self, other, copies.Count(), result, &arguments);
    return result;
}

int32_t ScriptIndexOf(const CScript* script) {
    for (int32_t i = 0; i < Script_Count(); ++i) {
        if (Script_GetByIndex(i) == script) return i;
    }
    return -1;
}

}  // namespace

bool Code_FindFunction(const char* name, int32_t* id) {
    *id = -1;
    if (name == nullptr || *name == '\0') return false;
    const int32_t script = Script_FindByName(name);
    if (script >= 0) {
        *id = FUNCTION_ID_SCRIPT_BASE + script;
        return true;
    }
    const int32_t extension = Extension_FindFunction(name);
    if (extension >= 0) {
        *id = FUNCTION_ID_EXTENSION_BASE + extension;
        return true;
    }
    const int32_t builtin = Function_FindBuiltin(name);
    if (builtin >= 0) {
        *id = builtin;
        return true;
    }
    return false;
}

RValue* Extension_Call(CInstance*, CInstance*, RValue* result, int32_t argc, int32_t id, RValue** args) {
    ArgumentCopies copies(argc, args);
    const ExtensionIdEntry* function = Extension_GetFunction(id - FUNCTION_ID_EXTENSION_BASE);
    if (function != nullptr && function->kind == EXTENSION_KIND_NATIVE) {
        DLL_Call(function->dllId, copies.Count(), copies.Data(), result);
    }
    return result;
}

bool Extension_CallByIndex(int32_t index, int32_t argc, RValue* args, RValue* result) {
    const ExtensionIdEntry* function = Extension_GetFunction(index);
    if (function == nullptr || function->kind != EXTENSION_KIND_NATIVE) return false;
    DLL_Call(function->dllId, argc, args, result);
    return true;
}

RValue* Method_Call(CInstance* self, CInstance* other, RValue* result, int32_t argc, const RValue* callee,
                    RValue** args) {
    if (IsNumberLike(callee)) {
        const int32_t n = RValue_ToInt32(callee);
        if (n >= 0 && n < Function_Count()) return Builtin_Call(self, other, result, argc, n, args);
        if (n >= FUNCTION_ID_SCRIPT_BASE && Script_Exists(n)) {
            return CallScript(self, other, result, argc, n - FUNCTION_ID_SCRIPT_BASE, args);
        }
        Code_Error("attempting to call invalid function with script index %d", n);
    }
    if (RValue_KindOf(callee) == KIND_OBJECT && callee->object != nullptr &&
        callee->object->m_kind == OBJECT_KIND_METHOD) {
        auto* method = static_cast<CScriptRef*>(callee->object);
        RValue_Free(result);
        RValue_InitUndefined(result);
        if (method->m_compiled != nullptr) {
            CInstance* callSelf = self;
            if (RValue_KindOf(&method->m_boundSelf) == KIND_OBJECT) {
                callSelf = Object_AsSelf(method->m_boundSelf.object);
            }
            return method->m_compiled(callSelf, other, result, argc, args);
        }
        if (method->m_native != nullptr) {
            ArgumentCopies copies(argc, args);
            CInstance* callSelf = self;
            if (RValue_KindOf(&method->m_boundSelf) == KIND_OBJECT) {
                callSelf = Object_AsSelf(method->m_boundSelf.object);
            }
            method->m_native(result, callSelf, other, copies.Count(), copies.Data());
        } else if (method->m_script != nullptr) {
            const int32_t index = ScriptIndexOf(method->m_script);
            if (index >= 0) CallScript(self, other, result, argc, index, args);
        } else if (JS_BoundTarget(method) != nullptr) {
            ArgumentCopies copies(argc, args);
            JS_CallBoundFunction(Self_AsObject(other), result, method, copies.Count(), copies.Data());
        }
        return result;
    }
    Code_Error("argument is not a method, unable to call");
    return result;
}

RValue* Function_CallById(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t id,
                          RValue** args, const char* name) {
    if (id < 0) {
        Code_Error("unable to call function %s: no script, extension function or builtin of that name "
                   "was found when the game was loaded",
                   name != nullptr ? name : "<unnamed>");
        return result;
    }
    if (id < FUNCTION_ID_SCRIPT_BASE) return Builtin_Call(self, other, result, argc, id, args);
    if (id < FUNCTION_ID_EXTENSION_BASE) {
        if (!Script_Exists(id)) {
            Code_Error("unable to call function %s: script index %d does not exist",
                       name != nullptr ? name : "<unnamed>", id);
            return result;
        }
        return CallScript(self, other, result, argc, id - FUNCTION_ID_SCRIPT_BASE, args);
    }
    return Extension_Call(self, other, result, argc, id, args);
}

void Function_ResolveLinkSlots(CodeLinkRecord* link) {
    if (link->functionSlots != nullptr) {
        for (CodeLinkSlot** slot = link->functionSlots; *slot != nullptr; ++slot) {
            Code_FindFunction((*slot)->name, &(*slot)->id);
        }
    }
    for (int32_t i = 0; link->scripts != nullptr && i < link->scriptCount; ++i) {
        CompiledScriptEntry& entry = link->scripts[i];
        if (entry.indexSlot == nullptr) continue;
        int32_t id = -1;
        if (Code_FindFunction(entry.name, &id) && id > 0) *entry.indexSlot = id;
    }
}
