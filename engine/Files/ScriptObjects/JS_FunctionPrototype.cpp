// Function.prototype's members and the calls of bound functions.
#include "Files/ScriptObjects/JS_FunctionPrototype.h"

#include <cstdio>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Struct.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_Accessor.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr char kBoundTargetName[] = "[[TargetFunction]]";
constexpr char kBoundArgsName[] = "[[BoundArgs]]";

// This when it is a function object; otherwise raises the member's TypeError.
CScriptRef* FunctionProto_Receiver(CInstance* self, const char* message) {
    QKObjectBase* object = Self_AsObject(self);
    if (object == nullptr || object->m_kind != OBJECT_KIND_METHOD) {
        JS_ThrowTypeError(message);
        return nullptr;
    }
    return static_cast<CScriptRef*>(object);
}

// The this of apply, call and bind: an object as it is, a primitive boxed into its wrapper,
// undefined, null and anything else the global object.
QKObjectBase* FunctionProto_ThisValue(int32_t argc, RValue* args) {
    const RValue* value = JS_Argument(argc, args, 0);
    switch (RValue_KindOf(value)) {
        case KIND_OBJECT:
            if (value->object != nullptr) return value->object;
            break;
        case KIND_NUMBER:
        case KIND_STRING:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL: {
            ScopedRValue boxed;
            if (F_JS_ToObject(&boxed.value, value) == JS_STATUS_OK && JS_ObjectOf(&boxed.value)) {
                return boxed.value.object;
            }
            break;
        }
        default: break;
    }
    return JS_GlobalObject();
}

RValue* FunctionProto_Cell(QKObjectBase* object, const char* name) {
    const int32_t id = Variable_FindInstanceName(name);
    RValue* cell = id >= 0 ? JS_FindVariableCell(object, id) : nullptr;
    return cell != nullptr && RValue_KindOf(cell) != KIND_UNSET ? cell : nullptr;
}

// The whole count of apply's array-like: its "length" truncated, negative and NaN as 0.
bool FunctionProto_ApplyCount(QKObjectBase* arrayLike, int32_t* count) {
    RValue length;
    RValue_SetUnset(&length);
    JS_GetPropertyValue(arrayLike, &length, "length");
    if (RValue_KindOf(&length) == KIND_UNSET) RValue_InitUndefined(&length);
    const double whole = F_JS_ToInteger(&length);
    RValue_Free(&length);
    if (g_JSException.pending) return false;
    if (whole > kJSMaxApplyArguments) {
        JS_ThrowRangeError("NoMessage");
        return false;
    }
    *count = whole > 0 ? static_cast<int32_t>(whole) : 0;
    return true;
}

}  // namespace

void JS_Function_toString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    QKObjectBase* object = Self_AsObject(self);
    if (!JS_HasClass(self, "Function") || object->m_kind != OBJECT_KIND_METHOD) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    const auto* function = static_cast<CScriptRef*>(object);
    char text[1024];
    if (function->m_script != nullptr) {
        const char* name = function->m_script->m_name;
        std::snprintf(text, sizeof text, "function %s() {}", name != nullptr ? name : "");
    } else {
        std::snprintf(text, sizeof text, "function %p() {}",
                      reinterpret_cast<void*>(function->m_native));
    }
    RValue_SetString(result, text);
}

void JS_Function_call(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CScriptRef* function =
        FunctionProto_Receiver(self, "Using Function.prototype.call on a non-callable object");
    if (function == nullptr) return;
    QKObjectBase* thisValue = FunctionProto_ThisValue(argc, args);
    JS_CallFunctionObject(thisValue, thisValue, result, function, argc > 1 ? argc - 1 : 0,
                          argc > 1 ? args + 1 : nullptr);
}

void JS_Function_apply(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CScriptRef* function =
        FunctionProto_Receiver(self, "Using Function.prototype.apply on a non-callable object");
    if (function == nullptr) return;
    QKObjectBase* thisValue = FunctionProto_ThisValue(argc, args);
    const RValue* list = JS_Argument(argc, args, 1);
    const uint32_t kind = RValue_KindOf(list);
    if (kind == KIND_UNDEFINED || kind == KIND_NULL) {
        JS_CallFunctionObject(thisValue, thisValue, result, function, 0, nullptr);
        return;
    }
    QKObjectBase* arrayLike = JS_ObjectOf(list);
    if (arrayLike == nullptr) {
        JS_ThrowTypeError("Second argument to Function.prototype.apply is not an object");
        return;
    }
    int32_t count = 0;
    if (!FunctionProto_ApplyCount(arrayLike, &count)) return;
    std::vector<RValue> values(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%d", i);
        RValue_SetUnset(&values[size_t(i)]);
        JS_GetPropertyValue(arrayLike, &values[size_t(i)], name);
        if (RValue_KindOf(&values[size_t(i)]) == KIND_UNSET) RValue_InitUndefined(&values[size_t(i)]);
    }
    JS_CallFunctionObject(thisValue, thisValue, result, function, count, values.data());
    for (RValue& value : values) RValue_Free(&value);
}

void JS_Function_bind(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CScriptRef* target =
        FunctionProto_Receiver(self, "Using Function.prototype.bind on a non-callable object");
    if (target == nullptr) return;
    QKObjectBase* thisValue = FunctionProto_ThisValue(argc, args);

    RValue made;
    RValue_InitUndefined(&made);
    RValue_NewMethodObject(&made);
    auto* bound = static_cast<CScriptRef*>(made.object);
    bound->CopyVariablesFrom(target);
    bound->AddObject("caller", JS_NewAccessorFromNatives(JS_ThrowerRoutine, JS_ThrowerRoutine), 0);
    bound->AddObject("arguments", JS_NewAccessorFromNatives(JS_ThrowerRoutine, JS_ThrowerRoutine),
                     0);
    if (RValue* length = FunctionProto_Cell(bound, "length")) {
        const int32_t boundLength = RValue_ToInt32(length) + 1 - argc;
        const uint32_t flags = length->flags;
        RValue_SetReal(length, boundLength > 0 ? boundLength : 0);
        length->flags = flags;
    }
    bound->m_boundSelf = JS_ObjectValue(thisValue);
    GC_WriteBarrier(bound, thisValue);
    bound->AddObject(kBoundTargetName, target, 0);

    ScopedRValue boundArgs;
    JS_ArrayConstructor(&boundArgs.value, nullptr, nullptr, argc > 1 ? argc - 1 : 0,
                        argc > 1 ? args + 1 : nullptr);
    if (g_JSException.pending) return;
    bound->AddRValue(kBoundArgsName, &boundArgs.value, 0);
    RValue_Free(result);
    *result = made;
}

CScriptRef* JS_BoundTarget(CScriptRef* function) {
    if (function->m_script != nullptr || function->m_native != nullptr ||
        function->m_compiled != nullptr) {
        return nullptr;
    }
    const RValue* cell = FunctionProto_Cell(function, kBoundTargetName);
    QKObjectBase* target = cell != nullptr ? JS_ObjectOf(cell) : nullptr;
    return target != nullptr && target->m_kind == OBJECT_KIND_METHOD
               ? static_cast<CScriptRef*>(target)
               : nullptr;
}

int32_t JS_CallBoundFunction(QKObjectBase* other, RValue* result, CScriptRef* function,
                             int32_t argc, RValue* args) {
    // A bound function of a bound function: the bound arguments of the inner one come first,
    // and the bound this nearest the target wins. Walked in a loop, not by recursion.
    std::vector<RValue> values(args, args + (argc > 0 ? argc : 0));
    QKObjectBase* thisObject = nullptr;
    CScriptRef* callee = function;
    while (CScriptRef* target = JS_BoundTarget(callee)) {
        if (RValue_KindOf(&callee->m_boundSelf) == KIND_OBJECT) {
            thisObject = callee->m_boundSelf.object;
        }
        const RValue* boundArgs = FunctionProto_Cell(callee, kBoundArgsName);
        const QKObjectBase* store =
            boundArgs != nullptr ? JS_ArrayElementStore(JS_ObjectOf(boundArgs)) : nullptr;
        if (store != nullptr && store->m_slotCount > 0) {
            std::vector<RValue> prefix(store->m_slots, store->m_slots + store->m_slotCount);
            // Holes of the bound list (an Array made from one length) pass as undefined.
            for (RValue& value : prefix) {
                if (RValue_KindOf(&value) == KIND_UNSET) RValue_InitUndefined(&value);
            }
            values.insert(values.begin(), prefix.begin(), prefix.end());
        }
        callee = target;
    }
    // The values are bitwise copies whose references the bound lists and the caller keep.
    return JS_CallFunctionObject(thisObject, other, result, callee,
                                 static_cast<int32_t>(values.size()), values.data());
}
