// Registration of the compiler support builtins, and the ones for values, typeof, new, delete,
// instanceof and script references.
#include "Files/ScriptObjects/JS_CompilerSupport.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"
#include "Platform/CScriptRef.h"

namespace {

const RValue* Argument(int32_t argc, RValue* args, int32_t index) {
    return index < argc ? &args[index] : &g_UndefinedValue;
}

bool IsUnset(const RValue* value) { return RValue_KindOf(value) == KIND_UNSET; }

void SetObjectResult(RValue* result, QKObjectBase* object) {
    RValue_Free(result);
    *result = JS_ObjectValue(object);
}

struct CompilerBuiltin {
    const char* name;
    QKBuiltinRoutine routine;
    int32_t argCount;
};

// In registration order, which fixes their indices.
const CompilerBuiltin kBuiltins[] = {
    {"$PRINT", F_JS_Print, 1},
    {"$FAIL", F_JS_Fail, 1},
    {"$ERROR", F_JS_Fail, 1},
    {"ERROR", F_JS_Fail, 1},
    {"testFailed", F_JS_Fail, 1},
    {"@@typeof@@", F_JS_TypeOf, 1},
    {"@@new@@", F_JS_New, 1},
    {"@@delete@@", F_JS_Delete, 1},
    {"@@try_hook@@", F_JS_TryHook, 2},
    {"@@try_unhook@@", F_JS_TryUnhook, 0},
    {"exception_unhandled_handler", exception_unhandled_handler, 1},
    {"@@throw@@", F_JS_Throw, 1},
    {"@@finish_catch@@", F_JS_FinishCatch, 0},
    {"@@finish_finally@@", F_JS_FinishFinally, 0},
    {"@@script_ref@@", F_JS_ScriptRef, 0},
    {"@@instanceof@@", F_JS_InstanceOf, 2},
    {"@@This@@", F_JS_This, 0},
    {"@@Null@@", F_JS_Null, 0},
    {"@@NullObject@@", F_JS_NullObject, 0},
    {"@@Other@@", F_JS_Other, 0},
    {"@@Global@@", F_JS_Global, 0},
    {"@@GetInstance@@", F_JS_GetInstance, 1},
    {"@@GlobalScope@@", F_JS_Global, 0},
    {"@@NewTSLArray@@", F_JS_NewTSLArray, 0},
    // The Array class puts its array literal here (Function_Replace) when it is set up.
    {"@@NewArray@@", JS_Unimplemented, 0},
    {"@@NewObject@@", F_JS_NewObject, 0},
    {"@@NewTSLObject@@", F_JS_NewTSLObject, 0},
    {"@@NewProperty@@", F_JS_NewProperty, 0},
    {"@@CopyStatic@@", F_JS_CopyStatic, 1},
    {"@@ForInIterator@@", F_JS_ForInIterator, 0},
    {"@@ForInIteratorGetNext@@", F_JS_ForInIteratorGetNext, 0},
    {"@@ForInIteratorDelete@@", F_JS_ForInIteratorDelete, 0},
};

}  // namespace

void JS_CompilerSupport_RegisterBuiltins() {
    for (const CompilerBuiltin& builtin : kBuiltins) {
        Function_Add(builtin.name, builtin.routine, builtin.argCount);
    }
}

void F_JS_Print(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const char* text = argc > 0 ? QKGetString(args, 0) : "";
    Console_Debug().Output("%s", text != nullptr ? text : "");
}

void F_JS_Fail(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const char* text = argc > 0 ? QKGetString(args, 0) : "";
    Code_Error("%s", text != nullptr ? text : "");
}

void F_JS_TypeOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetString(result, JS_TypeOfText(Argument(argc, args, 0)));
}

void F_JS_New(RValue* result, CInstance*, CInstance* other, int32_t argc, RValue* args) {
    const RValue* constructor = Argument(argc, args, 0);
    if (argc > 0 && RValue_KindOf(constructor) == KIND_OBJECT) {
        QKObjectBase* object = constructor->object;
        if (object == nullptr || object->m_kind != OBJECT_KIND_METHOD) {
            JS_ThrowTypeError("Trying to construct something that isn't a function");
            return;
        }
        auto* function = static_cast<CScriptRef*>(object);
        if (function->m_construct == nullptr) {
            JS_ThrowTypeError("Trying to construct something that does not have a constructor");
            return;
        }
        JSGCContextScope context(function);
        function->m_construct(result, Object_AsSelf(function), other, argc - 1, args + 1);
        return;
    }
    if (IsUnset(constructor)) {
        JS_ThrowReferenceError("Trying to find a constructor which does not exist");
        return;
    }
    JS_ThrowTypeError("Trying to construct something which isn't an object");
}

void F_JS_Delete(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) return;
    RValue_Free(&args[0]);
    RValue_InitUndefined(&args[0]);
}

void F_JS_ScriptRef(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) return;
    const int32_t id = QKGetInt32(args, 0);
    CScript* script = id >= SCRIPT_ID_BASE ? Script_GetByIndex(id - SCRIPT_ID_BASE) : nullptr;
    if (script == nullptr) return;
    SetObjectResult(result, JS_NewScriptFunction(script));
}

void F_JS_InstanceOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue* constructor = Argument(argc, args, 0);
    const RValue* value = Argument(argc, args, 1);
    if (IsUnset(value)) {
        JS_ThrowReferenceError("lhs of instanceof does not exist");
        return;
    }
    if (IsUnset(constructor)) {
        JS_ThrowReferenceError("rhs of instanceof does not exist");
        return;
    }
    RValue_SetBool(result, false);
    if (RValue_KindOf(constructor) != KIND_OBJECT) {
        JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    QKObjectBase* object = constructor->object;
    if (object == nullptr) return;
    if (object->m_kind != OBJECT_KIND_METHOD) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    auto* function = static_cast<CScriptRef*>(object);
    if (function->m_hasInstance == nullptr) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    switch (function->m_hasInstance(function, value)) {
        case 2: JS_ThrowTypeError("Left-hand side of instanceof is not an object"); return;
        case 1: RValue_SetBool(result, true); return;
        default: return;
    }
}

void F_JS_This(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    SetObjectResult(result, Self_AsObject(self));
}

void F_JS_Other(RValue* result, CInstance*, CInstance* other, int32_t, RValue*) {
    SetObjectResult(result, Self_AsObject(other));
}

void F_JS_Null(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_Free(result);
    result->i64 = 0;
    result->flags = 0;
    result->kind = KIND_NULL;
}

void F_JS_NullObject(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    SetObjectResult(result, nullptr);
}

void F_JS_Global(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    SetObjectResult(result, GC_GlobalObject());
}

// The first instance a target names: self (-1), other (-2) or an instance id. Targets that name
// an object's instances need the room's instance lists and give a null object here.
void F_JS_GetInstance(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                      RValue* args) {
    CInstance* instance = nullptr;
    if (argc > 0) {
        const int32_t target = QKGetInt32(args, 0);
        if (target == -1) {
            instance = self;
        } else if (target == -2) {
            instance = other;
        } else if (target >= 100000) {
            instance = Instance_FindByID(target);
        }
    }
    SetObjectResult(result, Self_AsObject(instance));
}
