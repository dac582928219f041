// Conversions that involve objects: ToObject, ToPrimitive with the default value, and the
// number of an object.
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"
#include "Platform/QKObjectBase.h"

JSPrimitiveObjectBuilders g_JSPrimitiveObjectBuilders = {nullptr, nullptr, nullptr};

namespace {

// out := a copy of value (reference taken); out may be value itself.
void CopyInto(RValue* out, const RValue* value) {
    if (out == value) return;
    RValue copy;
    copy.kind = value->kind;
    copy.flags = value->flags;
    RValue_CopyRef(&copy, value);
    RValue_Free(out);
    *out = copy;
}

// The wrapper object of a number, string or bool; false when its class is not set up.
bool WrapPrimitive(RValue* out, const RValue* value) {
    const JSPrimitiveObjectBuilders& build = g_JSPrimitiveObjectBuilders;
    RValue wrapper;
    RValue_InitUndefined(&wrapper);
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_INT64: {
            if (build.number == nullptr) return false;
            ScopedRValue number;
            F_JS_ToNumber(&number.value, value, false);
            build.number(&wrapper, RValue_KindOf(&number.value) == KIND_INT64
                                       ? static_cast<double>(number.value.i64)
                                       : number.value.real);
            break;
        }
        case KIND_STRING:
            if (build.string == nullptr) return false;
            build.string(&wrapper, value);
            break;
        case KIND_BOOL:
            if (build.boolean == nullptr) return false;
            build.boolean(&wrapper, value->real != 0.0);
            break;
        default: return false;
    }
    RValue_Free(out);
    *out = wrapper;
    return true;
}

// The order in which the default value tries the two methods.
bool PrefersString(const QKObjectBase* object, int32_t hint) {
    if (hint == JS_HINT_STRING) return true;
    if (hint == JS_HINT_NUMBER || hint == KIND_INT32 || hint == KIND_INT64) return false;
    return object->m_className != nullptr && std::strcmp(object->m_className, "Date") == 0;
}

// Calls the named method when it is callable; status 0 with a primitive result in out, 1 when
// the method is missing or gave an object, 2 when an exception is pending.
int32_t TryPrimitiveMethod(QKObjectBase* object, RValue* out, const char* name) {
    ScopedRValue method;
    JS_GetPropertyValue(object, &method.value, name);
    if (!JS_IsCallable(&method.value)) return JS_STATUS_FAILED;
    ScopedRValue result;
    if (JS_CallIfFunction(object, &result.value, &method.value, 0, nullptr) ==
        JS_STATUS_EXCEPTION) {
        return JS_STATUS_EXCEPTION;
    }
    if (!JS_IsPrimitive(&result.value)) return JS_STATUS_FAILED;
    RValue_Free(out);
    *out = result.value;
    RValue_InitUndefined(&result.value);
    return JS_STATUS_OK;
}

}  // namespace

int32_t F_JS_ToObject(RValue* out, const RValue* value) {
    const uint32_t kind = RValue_KindOf(value);
    switch (kind) {
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_STRING:
        case KIND_BOOL: return WrapPrimitive(out, value) ? JS_STATUS_OK : JS_STATUS_FAILED;
        case KIND_OBJECT: CopyInto(out, value); return JS_STATUS_OK;
        case KIND_UNDEFINED:
        case KIND_NULL: return JS_STATUS_FAILED;
        default:
            Code_Error("unhandled type (%d) for F_JS_ToObject", static_cast<int>(kind));
            return JS_STATUS_FAILED;
    }
}

int32_t JS_ToObjectForCall(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue* value = argc > 0 ? &args[0] : &g_UndefinedValue;
    const uint32_t kind = RValue_KindOf(value);
    switch (kind) {
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_STRING:
        case KIND_BOOL: return WrapPrimitive(result, value) ? JS_STATUS_OK : JS_STATUS_FAILED;
        case KIND_OBJECT: CopyInto(result, value); return JS_STATUS_OK;
        case KIND_UNDEFINED:
        case KIND_NULL: return JS_STATUS_FAILED;
        default:
            Code_Error("Calling ToObject on an unhandled type %d", static_cast<int>(kind));
            return JS_STATUS_FAILED;
    }
}

int32_t JS_ToObjectStrict(RValue* out, const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_OBJECT: *out = *value; return JS_STATUS_OK;
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_INT64:
            Console_Debug().Output(
                "should be converting this to a Boolean or Number but they don't exist yet");
            return JS_STATUS_FAILED;
        case KIND_STRING:
            Console_Debug().Output("should be converting this to a String but they don't exist yet");
            return JS_STATUS_FAILED;
        case KIND_UNDEFINED:
        case KIND_NULL: return JS_STATUS_FAILED;
        default: Code_Error("unhandled type for F_JS_ToObject"); return JS_STATUS_FAILED;
    }
}

int32_t F_JS_ToPrimitive(RValue* out, const RValue* value, int32_t hint) {
    if (JS_IsPrimitive(value)) {
        CopyInto(out, value);
        return JS_STATUS_OK;
    }
    if (RValue_KindOf(value) == KIND_OBJECT) {
        // The engine's null object reference has no default value.
        if (value->object == nullptr) return JS_STATUS_FAILED;
        return JS_Object_DefaultValue(value->object, out, hint);
    }
    Code_Error("unhandled type for F_JS_ToPrimitive (%d)", static_cast<int>(RValue_KindOf(value)));
    return JS_STATUS_FAILED;
}

int32_t JS_Object_DefaultValue(QKObjectBase* object, RValue* out, int32_t hint) {
    const bool stringFirst = PrefersString(object, hint);
    const char* const order[2] = {stringFirst ? "toString" : "valueOf",
                                  stringFirst ? "valueOf" : "toString"};
    for (const char* name : order) {
        const int32_t status = TryPrimitiveMethod(object, out, name);
        if (status != JS_STATUS_FAILED) return status;
    }
    return JS_STATUS_FAILED;
}

int32_t JS_ObjectToNumber(RValue* out, const RValue* value, bool hexAsInt64) {
    QKObjectBase* object = value->object;
    if (object == nullptr) return JS_STATUS_FAILED;
    if (object->m_kind == OBJECT_KIND_INSTANCE) {
        const double id = static_cast<CInstance*>(object)->m_id;
        RValue_Free(out);
        out->real = id;
        out->flags = 0;
        out->kind = KIND_NUMBER;
        return JS_STATUS_OK;
    }
    ScopedRValue primitive;
    const int32_t status = F_JS_ToPrimitive(&primitive.value, value, JS_HINT_NUMBER);
    if (status != JS_STATUS_OK) return status;
    return F_JS_ToNumber(out, &primitive.value, hexAsInt64);
}
