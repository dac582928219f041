// The generic methods of Array.prototype (they work through properties, on any array-like
// object) and concat.
#include <cstring>
#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_ArrayPrototype.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/QKObjectBase.h"

namespace {

// The receiver of a generic method; raises TypeError "NoMessage" for a this that is no object.
QKObjectBase* ArrayGeneric_This(CInstance* self) {
    QKObjectBase* object = Self_AsObject(self);
    if (object == nullptr) JS_ThrowTypeError("NoMessage");
    return object;
}

// "length" read with its getter and converted as a builtin's unsigned argument.
uint32_t ArrayGeneric_Length(QKObjectBase* object) {
    RValue length;
    RValue_SetUnset(&length);
    JS_GetPropertyValue(object, &length, "length");
    if (RValue_KindOf(&length) == KIND_UNSET) RValue_InitUndefined(&length);
    const uint32_t count = QKGetUint32(&length, 0);
    RValue_Free(&length);
    return count;
}

void ArrayGeneric_PutLength(QKObjectBase* object, double length) {
    RValue value;
    RValue_InitUndefined(&value);
    RValue_SetReal(&value, length);
    JS_PutProperty(object, &value, "length", false);
}

bool ArrayGeneric_Exists(QKObjectBase* object, uint32_t index) {
    RValue cell;
    RValue_SetUnset(&cell);
    JS_GetProperty(object, &cell, JSIndexName(index).text);
    return RValue_KindOf(&cell) != KIND_UNSET;
}

// out := element index read with its getter (unset when missing); out is released first.
// False when a getter left a pending exception: the method stops there.
bool ArrayGeneric_Get(QKObjectBase* object, uint32_t index, RValue* out) {
    RValue_Free(out);
    RValue_SetUnset(out);
    JS_GetPropertyValue(object, out, JSIndexName(index).text);
    return !g_JSException.pending;
}

void ArrayGeneric_Put(QKObjectBase* object, uint32_t index, const RValue* value) {
    JS_PutProperty(object, value, JSIndexName(index).text, false);
}

void ArrayGeneric_Delete(QKObjectBase* object, uint32_t index) {
    ScopedRValue deleted;
    JS_DeleteProperty(object, &deleted.value, JSIndexName(index).text, true);
}

// Moves element from to element to: put when it exists, delete the target otherwise. False
// when a getter or setter left a pending exception.
bool ArrayGeneric_Move(QKObjectBase* object, uint32_t from, uint32_t to) {
    if (ArrayGeneric_Exists(object, from)) {
        ScopedRValue value;
        if (!ArrayGeneric_Get(object, from, &value.value)) return false;
        ArrayGeneric_Put(object, to, &value.value);
    } else {
        ArrayGeneric_Delete(object, to);
    }
    return !g_JSException.pending;
}

// Defines element index of a new Array with attributes 7 through its define hook.
void ArrayGeneric_DefineInNew(QKObjectBase* array, uint32_t index, const RValue* value) {
    RValue descriptor = *value;
    descriptor.flags = JS_ATTR_ALL;
    JS_DefineOwnProperty(array, JSIndexName(index).text, &descriptor, false);
}

// A start or end argument clamped into 0 .. length: a negative one counts from the end.
uint32_t ArrayGeneric_RelativeIndex(int32_t value, uint32_t length) {
    if (value < 0) {
        const int64_t fromEnd = int64_t{length} + value;
        return fromEnd > 0 ? static_cast<uint32_t>(fromEnd) : 0;
    }
    return static_cast<uint32_t>(value) < length ? static_cast<uint32_t>(value) : length;
}

// Copies elements [from, from + count) into a new Array from index 0; a missing element leaves
// a hole. False when the copy cannot grow.
bool ArrayGeneric_CopyRange(QKObjectBase* object, uint32_t from, uint32_t count, QKObjectBase* array) {
    ScopedRValue element;
    for (uint32_t n = 0; n < count; ++n) {
        if (!ArrayGeneric_Exists(object, from + n)) {
            if (!JS_ArrayStoreSetHole(JS_ArrayElementStore(array), n)) return false;
            continue;
        }
        if (!ArrayGeneric_Get(object, from + n, &element.value)) return false;
        ArrayGeneric_DefineInNew(array, n, &element.value);
    }
    return true;
}

QKObjectBase* ArrayGeneric_NewResultArray(RValue* result) {
    JS_NewArrayObject(result, 0);
    return JS_ObjectOf(result);
}

// How one element becomes text in join and toLocaleString: 0 appended, 1 a failure (the
// method raises its TypeError), 2 a pending exception.
using ArrayGenericElementText = int32_t (*)(const RValue* element, TextBuffer* text);

int32_t ArrayGeneric_JoinText(const RValue* element, TextBuffer* text) {
    ScopedRValue converted;
    const int32_t status = F_JS_ToString(&converted.value, element);
    if (status != JS_STATUS_OK) return status;
    const char* chars = RValue_GetCString(&converted.value);
    TextBuffer_AppendCString(text, chars != nullptr ? chars : "");
    return JS_STATUS_OK;
}

int32_t ArrayGeneric_LocaleText(const RValue* element, TextBuffer* text) {
    ScopedRValue object;
    if (F_JS_ToObject(&object.value, element) != JS_STATUS_OK) return JS_STATUS_FAILED;
    QKObjectBase* target = JS_ObjectOf(&object.value);
    RValue method;
    RValue_SetUnset(&method);
    JS_GetPropertyValue(target, &method, "toLocaleString");
    ScopedRValue held;
    held.value = method;
    if (RValue_KindOf(&method) == KIND_UNSET || !JS_IsCallable(&method)) return JS_STATUS_OK;
    ScopedRValue called;
    if (JS_CallIfFunction(target, &called.value, &method, 0, nullptr) == JS_STATUS_EXCEPTION) {
        return JS_STATUS_EXCEPTION;
    }
    TextBuffer_AppendCString(text, QKGetString(&called.value, 0));
    return JS_STATUS_OK;
}

// The walk of join and toLocaleString: undefined and null append nothing; a missing element
// appends nothing and swallows the separator before the next element.
void ArrayGeneric_Join(RValue* result, QKObjectBase* object, const char* separator,
                       ArrayGenericElementText appendElement, const char* failureText) {
    const uint32_t length = ArrayGeneric_Length(object);
    TextBuffer text = {};
    bool previousMissing = false;
    ScopedRValue element;
    for (uint32_t i = 0; i < length; ++i) {
        if (i > 0 && !previousMissing) TextBuffer_AppendCString(&text, separator);
        if (!ArrayGeneric_Get(object, i, &element.value)) {
            TextBuffer_Free(&text);
            return;
        }
        const uint32_t kind = RValue_KindOf(&element.value);
        previousMissing = kind == KIND_UNSET;
        if (kind == KIND_UNSET || kind == KIND_UNDEFINED || kind == KIND_NULL) continue;
        const int32_t status = appendElement(&element.value, &text);
        if (status == JS_STATUS_OK) continue;
        TextBuffer_Free(&text);
        if (status == JS_STATUS_FAILED) JS_ThrowTypeError(failureText);
        return;
    }
    RValue_SetString(result, text.chars != nullptr ? text.chars : "");
    TextBuffer_Free(&text);
}

}  // namespace

void JS_Array_join(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* object = ArrayGeneric_This(self);
    if (object == nullptr) return;
    ScopedRValue separator;
    if (argc >= 1) {
        const int32_t status = F_JS_ToString(&separator.value, &args[0]);
        if (status == JS_STATUS_EXCEPTION) return;
        if (status == JS_STATUS_FAILED) {
            JS_ThrowTypeError("Array.join : toString on seperator caused exception");
            return;
        }
    }
    const char* text = argc >= 1 ? RValue_GetCString(&separator.value) : ",";
    ArrayGeneric_Join(result, object, text != nullptr ? text : "", ArrayGeneric_JoinText,
                      "Array.join : toString on element caused exception");
}

void JS_Array_toLocaleString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    QKObjectBase* object = ArrayGeneric_This(self);
    if (object == nullptr) return;
    ArrayGeneric_Join(result, object, ",", ArrayGeneric_LocaleText,
                      "Array.toLocaleString : toString on element caused exception");
}

void JS_Array_toString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    QKObjectBase* object = ArrayGeneric_This(self);
    if (object == nullptr) return;
    ScopedRValue join;
    RValue_SetUnset(&join.value);
    JS_GetPropertyValue(object, &join.value, "join");
    if (RValue_KindOf(&join.value) == KIND_UNSET || !JS_IsCallable(&join.value)) {
        std::string text = std::string("[object ") + JS_ClassNameOf(object) + "]";
        RValue_SetString(result, text.c_str());
        return;
    }
    JS_CallIfFunction(object, result, &join.value, 0, nullptr);
}

void JS_Array_concat(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue thisValue = g_UndefinedValue;
    if (QKObjectBase* object = Self_AsObject(self)) thisValue = JS_ObjectValue(object);
    ScopedRValue made;
    QKObjectBase* array = ArrayGeneric_NewResultArray(&made.value);
    QKObjectBase* target = JS_ArrayElementStore(array);
    uint32_t n = 0;
    for (int32_t item = -1; item < argc; ++item) {
        const RValue* value = item < 0 ? &thisValue : &args[item];
        QKObjectBase* source = JS_ObjectOf(value);
        if (JS_IsArrayObject(source)) {
            // Holes are skipped, so the copied elements close up.
            for (uint32_t i = 0;; ++i) {
                QKObjectBase* store = JS_ArrayElementStore(source);
                if (store == nullptr || i >= static_cast<uint32_t>(store->m_slotCount)) break;
                if (RValue_KindOf(&store->m_slots[i]) == KIND_UNSET) continue;
                if (!JS_ArrayStoreSet(target, n++, &store->m_slots[i])) return;
            }
            continue;
        }
        ScopedRValue text;
        const int32_t status = F_JS_ToString(&text.value, value);
        if (status == JS_STATUS_EXCEPTION) return;
        if (status == JS_STATUS_FAILED) {
            JS_ThrowTypeError("Array.concat : toString on element caused exception");
            return;
        }
        if (!JS_ArrayStoreSet(target, n++, &text.value)) return;
    }
    RValue_CopyAssign(result, &made.value);
}

void JS_Array_pop(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    QKObjectBase* object = ArrayGeneric_This(self);
    if (object == nullptr) return;
    const uint32_t length = ArrayGeneric_Length(object);
    if (length == 0) return;
    if (!ArrayGeneric_Get(object, length - 1, result)) return;
    if (RValue_KindOf(result) == KIND_UNSET) RValue_InitUndefined(result);
    ArrayGeneric_Delete(object, length - 1);
    ArrayGeneric_PutLength(object, length - 1);
}

void JS_Array_push(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* object = ArrayGeneric_This(self);
    if (object == nullptr) return;
    QKObjectBase* store = JS_IsArrayObject(object) ? JS_ArrayElementStore(object) : nullptr;
    if (store != nullptr && argc == 1) {
        const auto length = static_cast<uint32_t>(store->m_slotCount);
        if (!JS_ArrayStoreSet(store, length, &args[0])) return;
        RValue_SetReal(result, static_cast<double>(store->m_slotCount));
        return;
    }
    const uint32_t length = ArrayGeneric_Length(object);
    for (int32_t i = 0; i < argc; ++i) ArrayGeneric_Put(object, length + static_cast<uint32_t>(i), &args[i]);
    const double count = static_cast<double>(length) + argc;
    RValue_SetReal(result, count);
    ArrayGeneric_PutLength(object, count);
}

void JS_Array_reverse(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    QKObjectBase* object = ArrayGeneric_This(self);
    if (object == nullptr) return;
    const uint32_t length = ArrayGeneric_Length(object);
    ScopedRValue lowerValue;
    ScopedRValue upperValue;
    for (uint32_t lower = 0; lower != length / 2; ++lower) {
        const uint32_t upper = length - lower - 1;
        if (!ArrayGeneric_Get(object, lower, &lowerValue.value) ||
            !ArrayGeneric_Get(object, upper, &upperValue.value)) {
            return;
        }
        const bool lowerExists = ArrayGeneric_Exists(object, lower);
        const bool upperExists = ArrayGeneric_Exists(object, upper);
        if (lowerExists && upperExists) {
            ArrayGeneric_Put(object, upper, &lowerValue.value);
            ArrayGeneric_Put(object, lower, &upperValue.value);
        } else if (lowerExists) {
            ArrayGeneric_Put(object, upper, &lowerValue.value);
            ArrayGeneric_Delete(object, lower);
        } else if (upperExists) {
            ArrayGeneric_Put(object, lower, &upperValue.value);
            ArrayGeneric_Delete(object, upper);
        }
    }
    const RValue thisValue = JS_ObjectValue(object);
    RValue_CopyAssign(result, &thisValue);
}

void JS_Array_shift(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    QKObjectBase* object = ArrayGeneric_This(self);
    if (object == nullptr) return;
    const uint32_t length = ArrayGeneric_Length(object);
    if (length == 0) {
        ArrayGeneric_PutLength(object, 0);
        return;
    }
    if (!ArrayGeneric_Get(object, 0, result)) return;
    if (RValue_KindOf(result) == KIND_UNSET) RValue_InitUndefined(result);
    for (uint32_t k = 1; k < length; ++k) {
        if (!ArrayGeneric_Move(object, k, k - 1)) return;
    }
    ArrayGeneric_Delete(object, length - 1);
    ArrayGeneric_PutLength(object, length - 1);
}

void JS_Array_slice(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* object = ArrayGeneric_This(self);
    if (object == nullptr) return;
    ScopedRValue made;
    QKObjectBase* array = ArrayGeneric_NewResultArray(&made.value);
    const uint32_t length = ArrayGeneric_Length(object);
    const uint32_t start = argc >= 1 ? ArrayGeneric_RelativeIndex(QKGetInt32(args, 0), length) : 0;
    const uint32_t end = argc >= 2 ? ArrayGeneric_RelativeIndex(QKGetInt32(args, 1), length) : length;
    if (!ArrayGeneric_CopyRange(object, start, end > start ? end - start : 0, array)) return;
    RValue_CopyAssign(result, &made.value);
}

void JS_Array_splice(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* object = ArrayGeneric_This(self);
    if (object == nullptr) return;
    ScopedRValue made;
    QKObjectBase* removed = ArrayGeneric_NewResultArray(&made.value);
    const uint32_t length = ArrayGeneric_Length(object);
    // Without arguments nothing is removed; with only a start everything from it is.
    const uint32_t start = argc >= 1 ? ArrayGeneric_RelativeIndex(QKGetInt32(args, 0), length) : 0;
    int64_t wanted = argc >= 2 ? QKGetInt32(args, 1) : (argc >= 1 ? int64_t{length} : 0);
    if (wanted < 0) wanted = 0;
    const auto deleteCount = static_cast<uint32_t>(
        wanted < int64_t{length} - start ? wanted : int64_t{length} - start);
    if (!ArrayGeneric_CopyRange(object, start, deleteCount, removed)) return;
    const uint32_t itemCount = argc > 2 ? static_cast<uint32_t>(argc - 2) : 0;
    if (itemCount < deleteCount) {
        for (uint32_t k = start; k < length - deleteCount; ++k) {
            if (!ArrayGeneric_Move(object, k + deleteCount, k + itemCount)) return;
        }
        for (uint32_t k = length; k > length - deleteCount + itemCount; --k) {
            ArrayGeneric_Delete(object, k - 1);
        }
    } else if (itemCount > deleteCount) {
        for (uint32_t k = length - deleteCount; k > start; --k) {
            if (!ArrayGeneric_Move(object, k + deleteCount - 1, k + itemCount - 1)) return;
        }
    }
    for (uint32_t i = 0; i < itemCount; ++i) ArrayGeneric_Put(object, start + i, &args[2 + i]);
    ArrayGeneric_PutLength(object, static_cast<double>(length) - deleteCount + itemCount);
    RValue_CopyAssign(result, &made.value);
}
