// The store methods of Array.prototype that walk the elements: the callback methods, indexOf,
// lastIndexOf and unshift, and the registration of all 21 methods.
#include "Files/Code/Code_Convert.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_ArrayPrototype.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

// The element at index of an Array object's current store as a counted copy, or false when
// the store no longer reaches that far or the slot is a hole. Callbacks may have changed the
// store, so it is looked up again each time.
bool ArrayIterate_Element(QKObjectBase* array, uint32_t index, RValue* out) {
    QKObjectBase* store = JS_ArrayElementStore(array);
    if (store == nullptr || index >= static_cast<uint32_t>(store->m_slotCount)) return false;
    if (RValue_KindOf(&store->m_slots[index]) == KIND_UNSET) return false;
    RValue_CopyAssign(out, &store->m_slots[index]);
    return true;
}

struct ArrayIterateTexts {
    const char* notCallable;
    const char* callFailed;
};

// The callback of a callback method, or null after raising the not-callable TypeError.
CScriptRef* ArrayIterate_Callback(int32_t argc, RValue* args, const ArrayIterateTexts& texts) {
    if (argc < 1 || !JS_IsCallable(&args[0])) {
        JS_ThrowTypeError(texts.notCallable);
        return nullptr;
    }
    return static_cast<CScriptRef*>(args[0].object);
}

// Calls the callback with three arguments; false when the method must stop (the callback is
// no function object any more, or it left a pending exception).
bool ArrayIterate_Call(const RValue* callee, QKObjectBase* thisArg, RValue* callResult,
                       RValue (&arguments)[3], const ArrayIterateTexts& texts) {
    const QKObjectBase* object = JS_ObjectOf(callee);
    if (object == nullptr || object->m_kind != OBJECT_KIND_METHOD) {
        JS_ThrowTypeError(texts.callFailed);
        return false;
    }
    auto* function = static_cast<CScriptRef*>(const_cast<QKObjectBase*>(object));
    return JS_CallFunctionObject(thisArg, thisArg, callResult, function, 3, arguments) !=
           JS_STATUS_EXCEPTION;
}

// What a callback method does with each call's answer: false ends the walk.
enum class ArrayIterateKind { kEvery, kSome, kForEach, kMap, kFilter };

const ArrayIterateTexts kArrayIterateTexts[] = {
    {"Could not call comparison function from Array.prototype.every",
     "Type error occurred in function called by Array.prototype.every"},
    {"Could not call comparison function from Array.prototype.some",
     "Type error occurred in function called by Array.prototype.some"},
    {"Could not call comparison function from Array.prototype.forEach",
     "Type error occurred in function called by Array.prototype.forEach"},
    {"Could not call comparison function from Array.prototype.map",
     "Type error occurred in function called by Array.prototype.map"},
    {"Could not call comparison function from Array.prototype.filter",
     "Type error occurred in function called by Array.prototype.filter"},
};
const ArrayIterateTexts kArrayReduceTexts = {
    "Could not call comparison function from Array.prototype.reduce",
    "Type error occurred in function called by Array.prototype.reduce"};
const ArrayIterateTexts kArrayReduceRightTexts = {
    "Could not call comparison function from Array.prototype.reduceRight",
    "Type error occurred in function called by Array.prototype.reduceRight"};

void ArrayIterate_Walk(ArrayIterateKind kind, RValue* result, CInstance* self, int32_t argc,
                       RValue* args) {
    const ArrayIterateTexts& texts = kArrayIterateTexts[static_cast<int>(kind)];
    if (kind == ArrayIterateKind::kEvery) RValue_SetBool(result, false);
    if (kind == ArrayIterateKind::kSome) RValue_SetBool(result, true);
    QKObjectBase* store = JS_ArrayStoreOfThis(self);
    if (store == nullptr) return;
    QKObjectBase* array = Self_AsObject(self);
    const auto length = static_cast<uint32_t>(store->m_slotCount);
    if (ArrayIterate_Callback(argc, args, texts) == nullptr) return;
    QKObjectBase* thisArg = argc >= 2 ? JS_ObjectOf(&args[1]) : nullptr;

    ScopedRValue made;
    QKObjectBase* output = nullptr;
    if (kind == ArrayIterateKind::kMap || kind == ArrayIterateKind::kFilter) {
        JS_NewArrayObject(&made.value, 0);
        output = JS_ObjectOf(&made.value);
        RValue_CopyAssign(result, &made.value);
    }
    ScopedRValue element;
    for (uint32_t i = 0; i < length; ++i) {
        if (!ArrayIterate_Element(array, i, &element.value)) {
            if (kind == ArrayIterateKind::kMap) JS_ArrayStoreSetHole(JS_ArrayElementStore(output), i);
            continue;
        }
        RValue arguments[3] = {element.value, {}, JS_ObjectValue(JS_ArrayElementStore(array))};
        RValue_InitUndefined(&arguments[1]);
        RValue_SetReal(&arguments[1], i);
        ScopedRValue answer;
        if (!ArrayIterate_Call(&args[0], thisArg, &answer.value, arguments, texts)) return;
        switch (kind) {
            case ArrayIterateKind::kEvery:
                if (!JS_ToBoolean(&answer.value)) return;
                break;
            case ArrayIterateKind::kSome:
                if (JS_ToBoolean(&answer.value)) return;
                break;
            case ArrayIterateKind::kMap:
                JS_ArrayPutByName(output, &answer.value, JSIndexName(i).text);
                break;
            case ArrayIterateKind::kFilter:
                if (JS_ToBoolean(&answer.value)) {
                    const QKObjectBase* outputStore = JS_ArrayElementStore(output);
                    JS_ArrayPutByName(output, &element.value,
                                      JSIndexName(static_cast<uint32_t>(outputStore->m_slotCount)).text);
                }
                break;
            case ArrayIterateKind::kForEach: break;
        }
    }
    if (kind == ArrayIterateKind::kEvery) RValue_SetBool(result, true);
    if (kind == ArrayIterateKind::kSome) RValue_SetBool(result, false);
}

// reduce (step +1) and reduceRight (step -1). The accumulator without an initial value is the
// first slot as it is, a hole included; no TypeError for an empty array.
void ArrayIterate_Reduce(RValue* result, CInstance* self, int32_t argc, RValue* args, bool right) {
    const ArrayIterateTexts& texts = right ? kArrayReduceRightTexts : kArrayReduceTexts;
    QKObjectBase* store = JS_ArrayStoreOfThis(self);
    if (store == nullptr) return;
    QKObjectBase* array = Self_AsObject(self);
    const int64_t length = store->m_slotCount;
    if (ArrayIterate_Callback(argc, args, texts) == nullptr) return;

    ScopedRValue accumulator;
    int64_t index;
    if (argc >= 2) {
        RValue_CopyAssign(&accumulator.value, &args[1]);
        index = right ? length - 1 : 0;
    } else {
        const int64_t first = right ? length - 1 : 0;
        // Slot 0 of an empty store (or slot -1) is outside it: the accumulator stays undefined.
        if (first >= 0 && first < store->m_slotCount) {
            RValue_CopyAssign(&accumulator.value, &store->m_slots[first]);
        }
        index = right ? length - 2 : 1;
    }
    const int64_t step = right ? -1 : 1;
    ScopedRValue element;
    for (; index >= 0 && index < length; index += step) {
        if (!ArrayIterate_Element(array, static_cast<uint32_t>(index), &element.value)) continue;
        RValue arguments[3] = {accumulator.value, element.value, {}};
        RValue_InitUndefined(&arguments[2]);
        RValue_SetReal(&arguments[2], static_cast<double>(index));
        ScopedRValue answer;
        if (!ArrayIterate_Call(&args[0], nullptr, &answer.value, arguments, texts)) return;
        RValue_Free(&accumulator.value);
        accumulator.value = answer.value;
        RValue_InitUndefined(&answer.value);
    }
    RValue_Free(result);
    *result = accumulator.value;
    if (RValue_KindOf(result) == KIND_UNSET) RValue_InitUndefined(result);
    RValue_InitUndefined(&accumulator.value);
}

}  // namespace

QKObjectBase* JS_ArrayStoreOfThis(CInstance* self) {
    QKObjectBase* object = Self_AsObject(self);
    QKObjectBase* store = JS_IsArrayObject(object) ? JS_ArrayElementStore(object) : nullptr;
    if (store == nullptr) JS_ThrowTypeError("NoMessage");
    return store;
}

void JS_Array_every(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArrayIterate_Walk(ArrayIterateKind::kEvery, result, self, argc, args);
}
void JS_Array_some(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArrayIterate_Walk(ArrayIterateKind::kSome, result, self, argc, args);
}
void JS_Array_forEach(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArrayIterate_Walk(ArrayIterateKind::kForEach, result, self, argc, args);
}
void JS_Array_map(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArrayIterate_Walk(ArrayIterateKind::kMap, result, self, argc, args);
}
void JS_Array_filter(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArrayIterate_Walk(ArrayIterateKind::kFilter, result, self, argc, args);
}
void JS_Array_reduce(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArrayIterate_Reduce(result, self, argc, args, false);
}
void JS_Array_reduceRight(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArrayIterate_Reduce(result, self, argc, args, true);
}

void JS_Array_indexOf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue_SetReal(result, -1);
    QKObjectBase* store = JS_ArrayStoreOfThis(self);
    if (store == nullptr) return;
    const auto length = static_cast<uint32_t>(store->m_slotCount);
    if (length == 0) return;
    const RValue* wanted = JS_Argument(argc, args, 0);
    const auto start = static_cast<uint32_t>(argc >= 2 ? QKGetInt32(args, 1) : 0);
    for (uint32_t i = start; i < length && i < static_cast<uint32_t>(store->m_slotCount); ++i) {
        if (JS_StrictEquals(wanted, &store->m_slots[i])) {
            RValue_SetReal(result, i);
            return;
        }
    }
}

void JS_Array_lastIndexOf(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue_SetReal(result, -1);
    QKObjectBase* store = JS_ArrayStoreOfThis(self);
    if (store == nullptr) return;
    const int64_t length = store->m_slotCount;
    if (length == 0) return;
    const RValue* wanted = JS_Argument(argc, args, 0);
    int64_t start = argc >= 2 ? QKGetInt32(args, 1) : length - 1;
    // A start at or past the end searches from the last element.
    if (start >= length) start = length - 1;
    for (int64_t i = start; i >= 0; --i) {
        if (JS_StrictEquals(wanted, &store->m_slots[i])) {
            RValue_SetReal(result, static_cast<double>(i));
            return;
        }
    }
}

void JS_Array_unshift(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* store = JS_ArrayStoreOfThis(self);
    if (store == nullptr) return;
    RValue_SetReal(result, static_cast<double>(store->m_slotCount) + argc);
    JS_ArrayStoreInsertFront(store, argc, args);
}

void JS_AddArrayPrototypeMethods(QKObjectBase* prototype) {
    static const struct {
        const char* name;
        QKBuiltinRoutine routine;
        int32_t length;
    } kMethods[] = {
        {"toString", JS_Array_toString, 0},       {"toLocaleString", JS_Array_toLocaleString, 0},
        {"concat", JS_Array_concat, 1},           {"join", JS_Array_join, 0},
        {"pop", JS_Array_pop, 0},                 {"push", JS_Array_push, 1},
        {"reverse", JS_Array_reverse, 0},         {"shift", JS_Array_shift, 0},
        {"slice", JS_Array_slice, 2},             {"sort", JS_Array_sort, 1},
        {"splice", JS_Array_splice, 2},           {"unshift", JS_Array_unshift, 1},
        {"indexOf", JS_Array_indexOf, 1},         {"lastIndexOf", JS_Array_lastIndexOf, 1},
        {"every", JS_Array_every, 1},             {"some", JS_Array_some, 1},
        {"forEach", JS_Array_forEach, 1},         {"map", JS_Array_map, 1},
        {"filter", JS_Array_filter, 1},           {"reduce", JS_Array_reduce, 1},
        {"reduceRight", JS_Array_reduceRight, 1},
    };
    for (const auto& method : kMethods) {
        JS_AddNativeMethod(prototype, method.name, method.routine, method.length, JS_ATTR_METHOD);
    }
}
