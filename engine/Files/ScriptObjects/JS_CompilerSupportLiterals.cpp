// Struct, array and object literals, new of constructors, accessor literals and statics.
#include <cstring>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_CompilerSupport.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {


// The method value the builtin `method` makes for a function id, unbound.
RValue MethodForScript(int32_t id) {
    RValue method;
    RValue_InitUndefined(&method);
    const int32_t builtin = Function_FindBuiltin("method");
    if (builtin < 0) return method;
    RValue arguments[2];
    RValue_InitUndefined(&arguments[0]);
    arguments[1].real = id;
    arguments[1].flags = 0;
    arguments[1].kind = KIND_NUMBER;
    RValue* pointers[2] = {&arguments[0], &arguments[1]};
    Builtin_Call(nullptr, nullptr, &method, 2, builtin, pointers);
    return method;
}

// The constructor a script id names: the global variable of the script's short name, else a new
// method for the script, which is also stored there. Undefined when the id names no script.
RValue ConstructorForScriptId(int32_t id) {
    RValue constructor;
    RValue_InitUndefined(&constructor);
    if (id < SCRIPT_ID_BASE || Script_GetByIndex(id - SCRIPT_ID_BASE) == nullptr) return constructor;
    const char* name = Script_GetNameRaw(id - SCRIPT_ID_BASE);
    if (std::strncmp(name, kScriptCodePrefix, sizeof kScriptCodePrefix - 1) == 0) {
        name += sizeof kScriptCodePrefix - 1;
    }
    QKObjectBase* global = GC_GlobalObject();
    const int32_t variable = Variable_FindInstanceName(name);
    const RValue* existing =
        global != nullptr && variable >= 0 ? JS_FindVariableCell(global, variable) : nullptr;
    if (existing != nullptr && RValue_KindOf(existing) != KIND_UNSET) return *existing;
    constructor = MethodForScript(id);
    if (global != nullptr) global->AddRValue(name, &constructor, 0);
    return constructor;
}

void StoreElement(QKObjectBase* object, const char* name, const RValue* value) {
    const int32_t id = Variable_FindOrAddInstanceName(name);
    if (id >= 0) JS_StoreCell(JS_VariableCell(object, id), value, JS_ATTR_ALL);
}

CScriptRef* FunctionOf(const RValue* value) {
    QKObjectBase* object = JS_ObjectOf(value);
    return object != nullptr && object->m_kind == OBJECT_KIND_METHOD
               ? static_cast<CScriptRef*>(object)
               : nullptr;
}

}  // namespace

void F_JS_NewTSLArray(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue_Free(result);
    result->array = Array_New();
    result->flags = 0;
    result->kind = KIND_ARRAY;
    Array_IncRef(result->array);

    // The literal's stores claim no copy-on-write owner; the caller's owner returns afterwards,
    // also when an error passes.
    struct OwnerScope {
        int64_t saved = g_CopyOnWriteOwner;
        OwnerScope() { g_CopyOnWriteOwner = 0; }
        ~OwnerScope() { g_CopyOnWriteOwner = saved; }
    } owner;
    JSGCContextScope context(Self_AsObject(self));
    for (int32_t i = argc - 1; i >= 0; --i) Array_SetElement(result, &args[i], self, i);
}

void F_JS_NewObject(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* object = JS_NewPlainObject();
    RValue_Free(result);
    *result = JS_ObjectValue(object);
    JSGCContextScope context(object);
    for (int32_t i = 0; i + 1 < argc; i += 2) {
        const char* name = RValue_GetCString(&args[i]);
        if (name != nullptr) StoreElement(object, name, &args[i + 1]);
    }
}

void F_JS_NewTSLObject(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* object = JS_NewPlainObject();
    RValue_Free(result);
    *result = JS_ObjectValue(object);

    RValue constructor = argc > 0 ? args[0] : RValue{{0.0}, 0, KIND_UNSET};
    if (RValue_KindOf(&constructor) != KIND_OBJECT) {
        if (RValue_KindOf(&constructor) == KIND_UNSET) {
            JS_ThrowReferenceError("Trying to find a constructor which does not exist");
            return;
        }
        constructor = ConstructorForScriptId(QKGetInt32(args, 0));
    }
    CScriptRef* function = FunctionOf(&constructor);
    if (function == nullptr) {
        JS_ThrowTypeError("Trying to construct something that isn't a function");
        return;
    }
    JS_SetPrototype(object, function->m_constructPrototype);
    JSGCContextScope context(object);
    function->m_boundSelf.object = object;
    if (RValue_KindOf(&function->m_boundSelf) == KIND_OBJECT) GC_WriteBarrier(function, object);
    if (function->m_script != nullptr) object->m_className = function->m_script->m_name;
    if ((function->m_flags & OBJECT_FLAG_CONSTRUCTOR) == 0) {
        Code_Error("target function for 'new' must be a constructor");
    }
    std::vector<RValue*> pointers(size_t(argc > 1 ? argc - 1 : 0));
    for (size_t i = 0; i < pointers.size(); ++i) pointers[i] = &args[i + 1];
    ScopedRValue discarded;
    Method_Call(Object_AsSelf(object), self, &discarded.value, static_cast<int32_t>(pointers.size()),
                &constructor, pointers.data());
}

void F_JS_NewProperty(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* descriptor = JS_NewAccessorDescriptor();
    JS_SetAccessorEntry(descriptor, JS_SLOT_GETTER, argc > 1 ? FunctionOf(&args[1]) : nullptr);
    JS_SetAccessorEntry(descriptor, JS_SLOT_SETTER, argc > 0 ? FunctionOf(&args[0]) : nullptr);
    RValue_Free(result);
    *result = JS_ObjectValue(descriptor);
}

void F_JS_CopyStatic(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1 || self == nullptr) return;
    int32_t id = QKGetInt32(args, 0);
    if (id < SCRIPT_ID_BASE) id += SCRIPT_ID_BASE;
    QKObjectBase* statics = Script_GetByIndex(id - SCRIPT_ID_BASE) != nullptr ? Script_GetStatic(id)
                                                                              : nullptr;
    QKObjectBase* prototype = Self_AsObject(self)->m_prototype;
    if (statics == nullptr || prototype == nullptr) return;
    if (JS_FindVariableCell(prototype, STATIC_INITIALISED_ID) != nullptr) return;
    Struct_InheritStatics(Self_AsObject(self), prototype, statics);
}
