// ToString and typeof.
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_NumberText.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/QKObjectBase.h"

namespace {

void SetText(RValue* out, const char* text) {
    RValue_Free(out);
    RValue_InitString(out, text);
    out->flags = 0;
}

}  // namespace

int32_t F_JS_ToString(RValue* out, const RValue* value) {
    char buffer[JS_NUMBER_TEXT_SIZE];
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER: JS_NumberText(value->real, buffer); break;
        case KIND_INT32: JS_NumberText(static_cast<double>(value->i32), buffer); break;
        case KIND_INT64: JS_NumberText(static_cast<double>(value->i64), buffer); break;
        case KIND_STRING: {
            if (out == value) return JS_STATUS_OK;
            RValue copy;
            copy.kind = KIND_STRING;
            copy.flags = 0;
            RValue_CopyRef(&copy, value);
            RValue_Free(out);
            *out = copy;
            return JS_STATUS_OK;
        }
        case KIND_UNDEFINED: SetText(out, "undefined"); return JS_STATUS_OK;
        case KIND_NULL: SetText(out, "null"); return JS_STATUS_OK;
        case KIND_BOOL: SetText(out, value->real != 0.0 ? "true" : "false"); return JS_STATUS_OK;
        case KIND_OBJECT: {
            ScopedRValue primitive;
            const int32_t status = F_JS_ToPrimitive(&primitive.value, value, JS_HINT_STRING);
            if (status != JS_STATUS_OK) return status;
            return F_JS_ToString(out, &primitive.value);
        }
        default: SetText(out, "[[unknown]]"); return JS_STATUS_OK;
    }
    SetText(out, buffer);
    return JS_STATUS_OK;
}

const char* JS_TypeOfText(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_INT64: return "number";
        case KIND_STRING: return "string";
        case KIND_UNDEFINED:
        case KIND_UNSET: return "undefined";
        case KIND_OBJECT:
            return value->object != nullptr && value->object->m_kind == OBJECT_KIND_METHOD
                       ? "function"
                       : "object";
        case KIND_NULL: return "object";
        case KIND_BOOL: return "boolean";
        default: return "[[unknown]]";
    }
}

void JS_StringCall(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1 || RValue_KindOf(&args[0]) == KIND_UNSET) {
        SetText(result, "");
        return;
    }
    if (F_JS_ToString(result, &args[0]) == JS_STATUS_FAILED) JS_ThrowTypeError("NoMessage");
}
