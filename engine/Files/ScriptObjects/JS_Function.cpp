// Function objects: creation, calls, getters and setters, instanceof and construction.
#include "Files/ScriptObjects/JS_Function.h"

#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Struct.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_Arguments.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_FunctionPrototype.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/MemoryManager.h"

JSBytecodeHooks g_JSBytecodeHooks = {nullptr, nullptr};

namespace {

// The argument list of a bytecode call: the caller's values, or a block of `declared` values
// (the rest undefined) when the function declares more parameters than it was given.
class PaddedArguments {
public:
    PaddedArguments(int32_t argc, RValue* args, int32_t declared) : m_count(argc), m_values(args) {
        if (declared <= argc) return;
        m_block = static_cast<RValue*>(MemoryManager_Alloc(
            static_cast<uint32_t>(sizeof(RValue) * size_t(declared)), "Platform/MemoryManager", 69,
            false));
        for (int32_t i = 0; i < declared; ++i) {
            if (i < argc) {
                m_block[i] = args[i];
            } else {
                RValue_InitUndefined(&m_block[i]);
            }
        }
        m_count = declared;
        m_values = m_block;
    }
    ~PaddedArguments() {
        if (m_block != nullptr) MemoryManager_Free(m_block);
    }
    PaddedArguments(const PaddedArguments&) = delete;
    PaddedArguments& operator=(const PaddedArguments&) = delete;
    int32_t Count() const { return m_count; }
    RValue* Values() const { return m_values; }

private:
    int32_t m_count;
    RValue* m_values;
    RValue* m_block = nullptr;
};

// Runs a function object's bytecode through the interpreter, with an Arguments object when the
// code entry asks for one. Calls pad the arguments to the declared count; getters and setters
// pass what they have.
void RunBytecode(CScriptRef* function, QKObjectBase* self, QKObjectBase* other, RValue* result,
                 int32_t argc, RValue* args, bool pad) {
    CCode* code = function->m_script->GetCode();
    if (code == nullptr) return;
    if (g_JSBytecodeHooks.run == nullptr) {
        Code_Error("unable to run %s: its bytecode needs the interpreter, which is not present",
                   function->m_script->m_name != nullptr ? function->m_script->m_name : "<unnamed>");
        return;
    }
    PaddedArguments arguments(argc, args, pad ? JS_FunctionLength(function) : 0);
    RValue argumentsObject;
    RValue_InitUndefined(&argumentsObject);
    if ((code->m_codeFlags & CODE_FLAG_NEEDS_ARGUMENTS) != 0) {
        JS_CreateArgumentsObject(&argumentsObject, function, arguments.Count(), arguments.Values(),
                                 false);
    }
    g_JSBytecodeHooks.run(function, code, self, other, result, arguments.Count(),
                          arguments.Values(), JS_ObjectOf(&argumentsObject));
}

CScriptRef* AccessorFunction(const RValue* accessor, int32_t slot) {
    QKObjectBase* descriptor = JS_ObjectOf(accessor);
    if (descriptor == nullptr || descriptor->m_kind != OBJECT_KIND_ACCESSOR) return nullptr;
    const RValue* entry = JS_AccessorEntry(descriptor, slot);
    if (RValue_KindOf(entry) == KIND_UNSET) return nullptr;
    return static_cast<CScriptRef*>(entry->ptr);
}

// The builtin-variable routine a getter or setter wraps, or null.
void* BuiltinVariableRoutine(CScriptRef* function) {
    const int32_t id = Variable_FindInstanceName("[[Call_Cpp_Builtin]]");
    const RValue* cell = id >= 0 ? JS_FindVariableCell(function, id) : nullptr;
    if (cell == nullptr || RValue_KindOf(cell) != KIND_PTR) return nullptr;
    return cell->ptr;
}

// Calls a getter (argc 0) or setter (argc 1) with self as this and other.
void CallAccessorFunction(CScriptRef* function, QKObjectBase* self, RValue* result, int32_t argc,
                          RValue* args, bool setter) {
    if (function->m_script != nullptr) {
        JSGCContextScope context(self);
        RunBytecode(function, self, self, result, argc, args, false);
    } else if (function->m_native != nullptr) {
        JSGCContextScope context(self);
        function->m_native(result, Object_AsSelf(self), Object_AsSelf(self), argc, args);
    } else if (void* routine = BuiltinVariableRoutine(function)) {
        JSGCContextScope context(self);
        if (setter) {
            reinterpret_cast<BuiltinVarSetter>(routine)(Object_AsSelf(self), 0, args);
        } else {
            reinterpret_cast<BuiltinVarGetter>(routine)(Object_AsSelf(self), 0, result);
        }
    }
}

// Looked up on every call: a restarted game builds new variable-name tables, so an id kept
// from an earlier run could name another variable.
int32_t LengthSlotId() { return Variable_FindOrAddInstanceName("length"); }

// Class, prototype, hooks and instanceof of every function object the runtime makes.
CScriptRef* NewFunctionObject() {
    RValue made;
    RValue_NewMethodObject(&made);
    auto* function = static_cast<CScriptRef*>(made.object);
    function->m_className = "Function";
    function->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_SetStandardHooks(function);
    JS_SetPrototype(function, g_JSFunctionPrototype);
    function->m_hasInstance = JS_FunctionHasInstance;
    return function;
}

}  // namespace

int32_t JS_FunctionLength(QKObjectBase* function) {
    const RValue* length = JS_FindVariableCell(function, LengthSlotId());
    if (length == nullptr) return 0;
    switch (RValue_KindOf(length)) {
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL: return RValue_ToInt32(length);
        default: return 0;
    }
}

int32_t JS_CallFunctionObject(QKObjectBase* self, QKObjectBase* other, RValue* result,
                              CScriptRef* function, int32_t argc, RValue* args) {
    if (JS_BoundTarget(function) != nullptr) {
        return JS_CallBoundFunction(other, result, function, argc, args);
    }
    QKObjectBase* thisObject = self;
    if (RValue_KindOf(&function->m_boundSelf) == KIND_OBJECT) {
        thisObject = function->m_boundSelf.object;
    }
    if (function->m_script != nullptr) {
        RunBytecode(function, thisObject, other, result, argc, args, true);
    } else if (function->m_native != nullptr) {
        JSGCContextScope context(thisObject);
        function->m_native(result, Object_AsSelf(thisObject), Object_AsSelf(other), argc, args);
    } else if (function->m_compiled != nullptr) {
        JSGCContextScope context(thisObject);
        std::vector<RValue*> pointers(size_t(argc > 0 ? argc : 0));
        for (int32_t i = 0; i < argc; ++i) pointers[size_t(i)] = &args[i];
        function->m_compiled(Object_AsSelf(thisObject), Object_AsSelf(other), result, argc,
                             pointers.data());
    }
    return g_JSException.pending ? JS_STATUS_EXCEPTION : JS_STATUS_OK;
}

int32_t JS_CallIfFunction(QKObjectBase* self, RValue* result, const RValue* callee, int32_t argc,
                          RValue* args) {
    QKObjectBase* object = JS_ObjectOf(callee);
    if (object == nullptr || object->m_kind != OBJECT_KIND_METHOD) return JS_STATUS_FAILED;
    return JS_CallFunctionObject(self, self, result, static_cast<CScriptRef*>(object), argc, args);
}

void JS_CallGetter(QKObjectBase* self, RValue* out, const RValue* accessor) {
    const QKObjectBase* descriptor = JS_ObjectOf(accessor);
    if (descriptor == nullptr || descriptor->m_kind != OBJECT_KIND_ACCESSOR) return;
    RValue_InitUndefined(out);
    CScriptRef* getter = AccessorFunction(accessor, JS_SLOT_GETTER);
    if (getter != nullptr) CallAccessorFunction(getter, self, out, 0, nullptr, false);
}

void JS_CallSetter(QKObjectBase* self, const RValue* value, const RValue* accessor) {
    CScriptRef* setter = AccessorFunction(accessor, JS_SLOT_SETTER);
    if (setter == nullptr) return;
    RValue argument = *value;
    ScopedRValue discarded;
    CallAccessorFunction(setter, self, &discarded.value, 1, &argument, true);
}

int32_t JS_FunctionHasInstance(CScriptRef* function, const RValue* value) {
    QKObjectBase* object = JS_ObjectOf(value);
    if (object == nullptr) return 0;
    const RValue* prototypeCell = JS_FindVariableCell(function, JS_SLOT_PROTOTYPE);
    QKObjectBase* prototype = prototypeCell != nullptr ? JS_ObjectOf(prototypeCell) : nullptr;
    if (prototypeCell == nullptr || RValue_KindOf(prototypeCell) != KIND_OBJECT) return 2;
    for (QKObjectBase* p = object->m_prototype; p != nullptr; p = p->m_prototype) {
        if (p == prototype) return 1;
    }
    return 0;
}

CScriptRef* JS_NewNativeFunction(QKBuiltinRoutine routine, int32_t length, bool constructible) {
    CScriptRef* function = NewFunctionObject();
    function->m_native = routine;
    if (constructible) function->m_construct = JS_NewObject;
    function->AddInt("length", length, 0);
    return function;
}

void JS_NewObject(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_Free(result);
    *result = JS_ObjectValue(JS_NewPlainObject());
}

CScriptRef* JS_NewScriptFunction(CScript* script) {
    CScriptRef* function = NewFunctionObject();
    if (g_JSBytecodeHooks.captureLocals != nullptr) {
        if (QKObjectBase* locals = g_JSBytecodeHooks.captureLocals()) {
            function->m_capturedScope = JS_ObjectValue(locals);
            GC_WriteBarrier(function, locals);
        }
    }
    function->m_script = script;
    const CCode* code = script != nullptr ? script->GetCode() : nullptr;
    function->AddInt("length", code != nullptr ? code->m_argCount : 0, 0);
    function->m_construct = JS_ScriptFunctionConstruct;

    QKObjectBase* prototype = JS_NewPlainObject();
    prototype->m_className = "FunctionPrototype";
    prototype->AddObject("constructor", function, JS_ATTR_METHOD);
    RValue* slot = JS_VariableCell(function, JS_SLOT_PROTOTYPE);
    RValue_Free(slot);
    *slot = JS_ObjectValue(prototype);
    slot->flags = JS_ATTR_METHOD;
    GC_WriteBarrier(function, prototype);
    return function;
}

void JS_ScriptFunctionConstruct(RValue* result, CInstance* functionSelf, CInstance* other,
                                int32_t argc, RValue* args) {
    QKObjectBase* object = JS_NewPlainObject();
    RValue_Free(result);
    *result = JS_ObjectValue(object);
    QKObjectBase* functionObject = Self_AsObject(functionSelf);
    if (functionObject == nullptr || functionObject->m_kind != OBJECT_KIND_METHOD) return;
    auto* function = static_cast<CScriptRef*>(functionObject);
    const RValue* prototype = JS_FindVariableCell(function, JS_SLOT_PROTOTYPE);
    JS_SetPrototype(object, prototype != nullptr ? JS_ObjectOf(prototype) : nullptr);
    if (function->m_script == nullptr) return;
    ScopedRValue discarded;
    JS_CallFunctionObject(object, Self_AsObject(other), &discarded.value, function, argc, args);
}

void JS_ThrowerRoutine(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    JS_ThrowTypeError("NoMessage");
}

void JS_EmptyNative(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
