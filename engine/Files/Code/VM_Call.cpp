// The interpreter's call instruction: builtins, scripts (bytecode scripts run inside the
// context on a new frame, compiled scripts are called directly), extension functions and
// function values.
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/VM_Internal.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_FunctionPrototype.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

// Argument pointers for compiled functions, which take RValue**.
struct CallPointers {
    RValue* inlinePointers[16];
    std::vector<RValue*> more;
    RValue** Make(RValue* args, int32_t argc) {
        RValue** pointers = inlinePointers;
        if (argc > 16) {
            more.resize(static_cast<size_t>(argc));
            pointers = more.data();
        }
        for (int32_t i = 0; i < argc; ++i) pointers[i] = &args[i];
        return pointers;
    }
};

uint8_t* CallBuiltin(int32_t index, int32_t argc, uint8_t* sp, VMContext* context, bool nullGCContext) {
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine routine = nullptr;
    int32_t declared = 0;
    if (!Function_GetEntry(index, &entry, &routine, &declared) || routine == nullptr) {
        VM_Error(context, "DoCall :: builtin index %d is not in the table of %d builtins", index, Function_Count());
        return sp;
    }
    if (g_ProfilerActive) Profiler_Push(kProfilerKindBuiltin, index);
    const int64_t savedOwner = g_CopyOnWriteOwner;
    QKBuiltinEntry* savedBuiltin = Function_SetCurrentBuiltin(entry);
    RValue result;
    RValue_InitUndefined(&result);
    RValue* args = VM_Variable(sp);
    VM_UpdateLine(context);
    if (nullGCContext) GCContext_Push(nullptr);
    struct CallRestore {
        QKBuiltinEntry* builtin;
        int64_t owner;
        bool popContext;
        ~CallRestore() {
            if (popContext) GCContext_PopOne();
            Function_SetCurrentBuiltin(builtin);
            g_CopyOnWriteOwner = owner;
            if (g_ProfilerActive) Profiler_Pop();
        }
    };
    {
        CallRestore restore{savedBuiltin, savedOwner, nullGCContext};
        routine(&result, context->self, context->other, argc, args);
    }
    VM_CurrentContext() = context;
    ScratchString_Reset();
    if (g_JSException.pending) {
        RValue_Free(&result);
        return sp;
    }
    return VM_PlaceCallResult(sp, argc, &result, true);
}

// A compiled script is called directly with pointers to the argument values.
uint8_t* CallCompiled(const CompiledScriptEntry* compiled, int32_t argc, uint8_t* sp, VMContext* context) {
    RValue result;
    RValue_InitUndefined(&result);
    CallPointers pointers;
    RValue** argv = pointers.Make(VM_Variable(sp), argc);
    VM_UpdateLine(context);
    auto function = reinterpret_cast<QKScriptFunction>(compiled->function);
    function(context->self, context->other, &result, argc, argv);
    VM_CurrentContext() = context;
    g_CopyOnWriteOwner = CopyOnWrite_TokenFor(context->self);
    if (g_JSException.pending) {
        RValue_Free(&result);
        return sp;
    }
    return VM_PlaceCallResult(sp, argc, &result, true);
}

uint8_t* CallScriptIndex(int32_t function, int32_t argc, uint8_t* sp, VMContext* context) {
    CScript* script = Script_GetByIndex(function - 100000);
    if (script == nullptr) {
        VM_Error(context, "%s", "call to non-existent script\n");
        return sp;
    }
    if (script->m_compiled != nullptr && script->m_compiled->function != nullptr &&
        (script->GetCode() == nullptr || script->GetCode()->m_bytecode == nullptr)) {
        return CallCompiled(script->m_compiled, argc, sp, context);
    }
    return VM_CallScript(script, argc, sp, context, nullptr, nullptr);
}

uint8_t* CallExtension(int32_t function, int32_t argc, uint8_t* sp, VMContext* context) {
    RValue result;
    RValue_InitUndefined(&result);
    if (!Extension_CallByIndex(function - 500000, argc, VM_Variable(sp), &result)) {
        VM_Error(context, "DoCall :: extension function %d does not exist", function - 500000);
        return sp;
    }
    return VM_PlaceCallResult(sp, argc, &result, true);
}

uint8_t* CallByIndex(int32_t function, int32_t argc, uint8_t* sp, VMContext* context, bool fast) {
    if (argc < 0 || VM_Pop(context, sp, 16 * argc) == nullptr || !VM_RequireArguments(context, sp, argc)) {
        if (argc < 0) VM_Error(context, "%s", "DoCall :: Execution Engine type error");
        return sp;
    }
    if (function >= 0 && function < 100000) return CallBuiltin(function, argc, sp, context, fast);
    if (function == 499999) {
        if (argc < 1) {
            VM_Error(context, "%s", "call to non-existent script\n");
            return sp;
        }
        const int32_t id = QKGetInt32(VM_Variable(sp), 0);
        VM_ReleaseSlot(sp, VM_TYPE_VARIABLE);
        // The first argument is dropped; the call takes the others, and its result still lands
        // in the slot of the last argument.
        return CallScriptIndex(id, argc - 1, sp + 16, context);
    }
    if (function > 500000) return CallExtension(function, argc, sp, context);
    if (function >= 100000 && function <= 500000) return CallScriptIndex(function, argc, sp, context);
    VM_Error(context, "%s", "DoCall :: Execution Engine type error");
    return sp;
}

// callv: the callee value on top, then the self value, then the arguments.
uint8_t* CallValue(int32_t argc, uint8_t* sp, VMContext* context) {
    if (VM_Pop(context, sp, 32 + 16 * argc) == nullptr || !VM_RequireArguments(context, sp, argc + 2)) return sp;
    RValue callee;
    std::memcpy(&callee, sp, sizeof callee);
    RValue selfValue;
    std::memcpy(&selfValue, sp + 16, sizeof selfValue);
    uint8_t* args = sp + 32;
    const uint32_t kind = RValue_KindOf(&callee);
    CScriptRef* method = nullptr;
    if (kind == KIND_OBJECT && callee.object != nullptr && callee.object->m_kind == OBJECT_KIND_METHOD) {
        method = static_cast<CScriptRef*>(callee.object);
    } else if (kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL) {
        const int32_t index = RValue_ToInt32(&callee);
        RValue_Free(&selfValue);
        if ((index >= 0 && index < Function_Count()) || (index >= 100000 && Script_Exists(index))) {
            return CallByIndex(index, argc, args, context, false);
        }
        Code_Error("attempting to call invalid function with script index %d", index);
        return args;
    } else if (kind == KIND_UNSET) {
        JS_ThrowReferenceError("Invalid callv target");
        return sp;
    } else {
        JS_ThrowTypeError("Invalid callv target #2");
        return sp;
    }
    if (JS_BoundTarget(method) != nullptr) {
        // A function made by bind: its bound this and "[[BoundArgs]]" (in front of the
        // arguments) go with the call, whatever self value lies on the stack.
        RValue_Free(&selfValue);
        RValue result;
        RValue_InitUndefined(&result);
        JS_CallBoundFunction(Self_AsObject(context->other), &result, method, argc, VM_Variable(args));
        VM_CurrentContext() = context;
        RValue_Free(&callee);
        if (g_JSException.pending) {
            RValue_Free(&result);
            return args;
        }
        return VM_PlaceCallResult(args, argc, &result, true);
    }
    // A bound method runs with its own self.
    CInstance* callSelf = context->self;
    if (RValue_KindOf(&method->m_boundSelf) == KIND_OBJECT && method->m_boundSelf.object != nullptr) {
        callSelf = Object_AsSelf(method->m_boundSelf.object);
    } else if (RValue_KindOf(&selfValue) == KIND_OBJECT && selfValue.object != nullptr) {
        callSelf = Object_AsSelf(selfValue.object);
    }
    RValue_Free(&selfValue);
    RValue result;
    RValue_InitUndefined(&result);
    CInstance* savedSelf = context->self;
    context->self = callSelf;
    if (method->m_script != nullptr && method->m_script->GetCode() != nullptr &&
        method->m_script->GetCode()->m_bytecode != nullptr) {
        RValue_Free(&callee);
        context->self = callSelf;
        uint8_t* frame = VM_CallScript(method->m_script, argc, args, context, nullptr, nullptr);
        // The callee returns into the caller with the caller's self restored by its frame.
        if (reinterpret_cast<VMFrame*>(frame) == context->frame) context->frame->savedSelf = savedSelf;
        return frame;
    }
    if (method->m_compiled != nullptr) {
        CallPointers pointers;
        RValue** argv = pointers.Make(VM_Variable(args), argc);
        method->m_compiled(callSelf, context->other, &result, argc, argv);
    } else if (method->m_native != nullptr) {
        GCContext_Push(nullptr);
        method->m_native(&result, callSelf, context->other, argc, VM_Variable(args));
        GCContext_PopOne();
    } else {
        context->self = savedSelf;
        JS_ThrowTypeError("Invalid callv target #1");
        return sp;
    }
    VM_CurrentContext() = context;
    context->self = savedSelf;
    RValue_Free(&callee);
    if (g_JSException.pending) {
        RValue_Free(&result);
        return args;
    }
    return VM_PlaceCallResult(args, argc, &result, true);
}

}  // namespace

uint8_t* VM_DoCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    const int32_t argc = static_cast<int32_t>(word & 0xFFFFu);
    const uint32_t type = VM_Type1(word);
    if (type == VM_TYPE_INT32 && operand != nullptr) {
        return CallByIndex(static_cast<int32_t>(VM_ReadU32(operand)), argc, sp, context, false);
    }
    if (type == VM_TYPE_VARIABLE) return CallValue(argc, sp, context);
    VM_Error(context, "%s", "DoCall :: Execution Engine type error");
    return sp;
}

uint8_t* VM_DoCallBuiltinFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    const int32_t argc = static_cast<int32_t>(word & 0xFFFFu);
    if (VM_Pop(context, sp, 16 * argc) == nullptr || !VM_RequireArguments(context, sp, argc)) return sp;
    return CallBuiltin(static_cast<int32_t>(VM_ReadU32(operand)), argc, sp, context, true);
}

uint8_t* VM_DoCallScriptFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context) {
    const int32_t argc = static_cast<int32_t>(word & 0xFFFFu);
    if (VM_Pop(context, sp, 16 * argc) == nullptr || !VM_RequireArguments(context, sp, argc)) return sp;
    return CallScriptIndex(static_cast<int32_t>(VM_ReadU32(operand)), argc, sp, context);
}
