// Method values: a script (or a builtin) turned into a value, optionally bound to a self.
#include "Files/Function/Function_Method.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Struct.h"
#include "Files/Code/Code_With.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Platform/CInstance.h"
#include "Platform/CScriptRef.h"

namespace {

// A target id that names the static scope: finding no instance for it is no error.
constexpr int32_t kStaticScopeTarget = -16;
// Function ids with this bit set name no builtin and no script.
constexpr int32_t kFunctionIdReservedBit = 0x01000000;
// A script's code index with its top bit set marks a constructor.
constexpr uint32_t kConstructorCodeIndexBit = 0x80000000u;

void HoldObject(RValue* value, QKObjectBase* object) {
    value->object = object;
    value->flags = 0;
    value->kind = KIND_OBJECT;
}

// The first instance a target id names (-1 self, -2 other, an object index, an instance id),
// found the way a with loop over it would start; null when there is none.
CInstance* FirstInstanceOf(int32_t target, CInstance* self, CInstance* other) {
    RValue targetValue;
    targetValue.i32 = target;
    targetValue.flags = 0;
    targetValue.kind = KIND_INT32;
    WithIterator iterator;
    CInstance* first = self;
    CInstance* firstOther = other;
    const int32_t count = With_Begin(&iterator, &first, &firstOther, &targetValue);
    CInstance* found = count > 0 ? first : nullptr;
    With_End(&iterator, &first, &firstOther);
    return found;
}

// The script a method value runs: its bytecode script, else the script of its compiled function.
CScript* ScriptOfMethod(const CScriptRef* method) {
    if (method->m_script != nullptr) return method->m_script;
    if (method->m_compiled == nullptr) return nullptr;
    return const_cast<CScript*>(Script_FindByCompiledFunction(method->m_compiled));
}

// The script a function id names: below 100000 the script whose code entry has that index,
// 100000 + n script n.
CScript* ScriptOfId(int32_t id) {
    if (id < FUNCTION_ID_SCRIPT_BASE) return const_cast<CScript*>(Script_FindByCodeIndex(id));
    return Script_GetByIndex(id - FUNCTION_ID_SCRIPT_BASE);
}

// The script's static struct: its own, else its code entry's, else a new one named after the
// script; kept on both.
QKObjectBase* StaticStructOf(CScript* script) {
    QKObjectBase* statics = script->m_static;
    if (statics == nullptr && script->m_code != nullptr) statics = script->m_code->m_static;
    if (statics == nullptr) {
        statics = StaticStruct_New();
        statics->m_className = script->m_name;
    }
    script->m_static = statics;
    if (script->m_code != nullptr) script->m_code->m_static = statics;
    return statics;
}

void MakeScriptMethod(RValue* result, QKObjectBase* self, CScript* script) {
    RValue_NewMethodObject(result);
    auto* method = static_cast<CScriptRef*>(result->object);
    method->m_className = "method";
    QKObjectBase* statics = StaticStructOf(script);
    QKObjectBase* prototype = Script_EnsureFunctionPrototype();
    method->m_prototype = prototype;
    GC_WriteBarrier(method, prototype);
    method->m_constructPrototype = statics;
    if (static_cast<uint32_t>(script->m_codeIndex) & kConstructorCodeIndexBit) {
        method->m_flags |= OBJECT_FLAG_CONSTRUCTOR;
    }
    if (self != nullptr) {
        HoldObject(&method->m_boundSelf, self);
        GC_WriteBarrier(method, self);
    }
    if (script->m_code != nullptr) {
        method->m_script = script;
    } else if (script->m_compiled != nullptr) {
        method->m_compiled = script->m_compiled->function;
    }
}

// A builtin as a function object: unbound, with the builtin's registered argument count.
void MakeBuiltinFunction(RValue* result, int32_t index) {
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine routine = nullptr;
    int32_t argCount = 0;
    if (!Function_GetEntry(index, &entry, &routine, &argCount)) return;
    HoldObject(result, JS_NewNativeFunction(routine, argCount, false));
}

// The callable method a value holds, or null.
CScriptRef* CallableMethod(int32_t argc, const RValue* args) {
    if (argc < 1 || RValue_KindOf(&args[0]) != KIND_OBJECT || !JS_IsCallable(&args[0])) return nullptr;
    return static_cast<CScriptRef*>(args[0].object);
}

bool ScriptMatches(const CScript* script, const CScriptRef* method) {
    if (script->m_code != nullptr) return script == method->m_script;
    return script->m_compiled != nullptr && script->m_compiled->function == method->m_compiled;
}

// The function id of what a method runs, -1 when nothing matches.
int32_t FunctionIdOf(const CScriptRef* method) {
    if (method->m_script != nullptr || method->m_compiled != nullptr) {
        for (int32_t i = Script_Count() - 1; i >= 0; --i) {
            const CScript* script = Script_GetByIndex(i);
            if (script != nullptr && ScriptMatches(script, method)) return FUNCTION_ID_SCRIPT_BASE + i;
        }
        return -1;
    }
    for (int32_t i = Function_Count() - 1; i >= 0; --i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        if (Function_GetEntry(i, &entry, &routine, &argCount) && routine == method->m_native) return i;
    }
    return -1;
}

}  // namespace

void Method_NewFromFunction(RValue* result, QKObjectBase* self, const RValue* function) {
    CScript* script = nullptr;
    if (RValue_KindOf(function) == KIND_OBJECT) {
        if (function->object == nullptr || function->object->m_kind != OBJECT_KIND_METHOD) return;
        script = ScriptOfMethod(static_cast<CScriptRef*>(function->object));
    } else {
        const int32_t id = RValue_ToInt32(function);
        // -1 (no function), other negative ids and ids with the reserved bit name nothing.
        if (id < 0 || (id & kFunctionIdReservedBit) != 0) return;
        if (id < Function_Count()) {
            MakeBuiltinFunction(result, id);
            return;
        }
        script = ScriptOfId(id);
    }
    if (script != nullptr) MakeScriptMethod(result, self, script);
}

QK_BUILTIN(F_method) {
    CBuiltinArgs<2> values(argc, args);
    QKObjectBase* boundSelf = nullptr;
    const uint32_t selfKind = RValue_KindOf(&values[0]);
    if (selfKind == KIND_OBJECT) {
        boundSelf = values[0].object;
    } else if (selfKind != KIND_UNDEFINED) {
        const int32_t target = QKGetInt32(values.Values(), 0);
        CInstance* instance = FirstInstanceOf(target, self, other);
        if (instance == nullptr && target != kStaticScopeTarget) {
            Code_Error("Unable to find instance for id %d", target);
            return;
        }
        boundSelf = Self_AsObject(instance);
    }
    RValue_Free(result);
    RValue_InitUndefined(result);
    Method_NewFromFunction(result, boundSelf, &values[1]);
}

QK_BUILTIN(F_method_get_index) {
    const CScriptRef* method = CallableMethod(argc, args);
    if (method != nullptr) Builtin_ReturnReal(result, FunctionIdOf(method));
}

QK_BUILTIN(F_method_get_self) {
    const CScriptRef* method = CallableMethod(argc, args);
    if (method == nullptr || RValue_KindOf(&method->m_boundSelf) != KIND_OBJECT) return;
    QKObjectBase* bound = method->m_boundSelf.object;
    if (bound == nullptr) return;
    if (bound->m_kind == OBJECT_KIND_INSTANCE) {
        Builtin_ReturnReal(result, static_cast<const CInstance*>(bound)->m_id);
        return;
    }
    RValue_Free(result);
    HoldObject(result, bound);
}

int32_t Method_FunctionId(const CScriptRef* method) { return FunctionIdOf(method); }
