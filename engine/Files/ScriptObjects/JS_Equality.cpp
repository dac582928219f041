// Abstract and strict equality, the relational comparison and the callability test.
#include "Files/ScriptObjects/JS_Equality.h"

#include <cmath>
#include <cstring>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/QKObjectBase.h"

namespace {

// ToPrimitive without a hint: Date objects prefer their string, every other object its number.
constexpr int32_t kNoHint = -1;

bool IsNullOrUndefined(uint32_t kind) {
    return kind == KIND_NULL || kind == KIND_UNDEFINED;
}

// Equality of two values of the same kind: the engine's own kinds are never equal.
bool SameKindEquals(const RValue* x, const RValue* y) {
    switch (RValue_KindOf(x)) {
        case KIND_NUMBER:
            return x->real == y->real;  // false for NaN, +0 equals -0
        case KIND_STRING:
            return std::strcmp(RValue_GetCStringOrEmpty(x), RValue_GetCStringOrEmpty(y)) == 0;
        case KIND_UNDEFINED:
        case KIND_NULL:
            return true;
        case KIND_OBJECT:
            return x->object == y->object;
        case KIND_BOOL:
            return x->real == y->real;
        default:
            return false;
    }
}

// Raises the TypeError of a failed conversion; passes every status on.
int32_t Checked(int32_t status, const char* message) {
    if (status == JS_STATUS_FAILED) JS_ThrowTypeError(message);
    return status;
}


// 1 when px < py by the prefix rules and then code point by code point, else 0.
double StringLess(const char* px, const char* py) {
    if (std::strncmp(px, py, std::strlen(py)) == 0) return 0;
    if (std::strncmp(py, px, std::strlen(px)) == 0) return 1;
    for (;;) {
        const int32_t cx = UTF8_Decode(&px);
        const int32_t cy = UTF8_Decode(&py);
        if (cx == 0 || cy == 0) break;
        if (cx != cy) return cx < cy ? 1 : 0;
    }
    // Only texts whose bytes differ where their code points read the same end here.
    Code_Error("I don't think we should get here...");
    return 1;
}

double NumberLess(double nx, double ny) {
    if (nx == ny) return 0;  // both zeros included
    if (nx == INFINITY) return 0;
    if (ny == INFINITY) return 1;
    if (ny == -INFINITY) return 0;
    if (nx == -INFINITY) return 1;
    return nx < ny ? 1 : 0;
}

}  // namespace

int32_t JS_LooseEquals(double* answer, const RValue* x, const RValue* y) {
    ScopedRValue convertedX;
    ScopedRValue convertedY;
    *answer = 0.0;
    for (;;) {
        const uint32_t kx = RValue_KindOf(x);
        const uint32_t ky = RValue_KindOf(y);
        if (kx == ky) {
            *answer = SameKindEquals(x, y) ? 1.0 : 0.0;
            return JS_STATUS_OK;
        }
        if (IsNullOrUndefined(kx) && IsNullOrUndefined(ky)) {
            *answer = 1.0;
            return JS_STATUS_OK;
        }
        int32_t status = JS_STATUS_OK;
        if (kx == KIND_NUMBER && ky == KIND_STRING) {
            status = Checked(F_JS_ToNumber(&convertedY.value, y, false),
                             "Failed to convert right-hand-side of == to a number.");
            y = &convertedY.value;
        } else if ((kx == KIND_STRING && ky == KIND_NUMBER) || kx == KIND_BOOL) {
            status = Checked(F_JS_ToNumber(&convertedX.value, x, false),
                             "Failed to convert left-hand-side of == to a number.");
            x = &convertedX.value;
        } else if (ky == KIND_BOOL) {
            status = Checked(F_JS_ToNumber(&convertedY.value, y, false),
                             "Failed to convert right-hand-side of == to a number.");
            y = &convertedY.value;
        } else if ((kx == KIND_STRING || kx == KIND_NUMBER) && ky == KIND_OBJECT) {
            status = Checked(F_JS_ToPrimitive(&convertedY.value, y, kNoHint),
                             "Failed to convert right-hand-side of == to a primitive.");
            y = &convertedY.value;
        } else if (kx == KIND_OBJECT && (ky == KIND_STRING || ky == KIND_NUMBER)) {
            status = F_JS_ToPrimitive(&convertedX.value, x, kNoHint);
            if (status == JS_STATUS_FAILED)
                status = F_JS_ToPrimitive(&convertedX.value, x, kNoHint);
            status = Checked(status, "Failed to convert left-hand-side of == to a primitive.");
            x = &convertedX.value;
        } else {
            return JS_STATUS_OK;
        }
        if (status != JS_STATUS_OK) return status;
    }
}

bool JS_StrictEquals(const RValue* x, const RValue* y) {
    const uint32_t kx = RValue_KindOf(x);
    if (JS_TypeDiffers(kx, RValue_KindOf(y)) != 0) return false;
    switch (kx) {
        case KIND_UNDEFINED:
        case KIND_NULL:
            return true;
        case KIND_NUMBER: {
            const double right = RValue_ToReal(y);
            return x->real == right;  // false when either is NaN
        }
        case KIND_BOOL:
            return x->real == RValue_ToReal(y);
        case KIND_STRING:
            return std::strcmp(RValue_GetCStringOrEmpty(x), RValue_GetCStringOrEmpty(y)) == 0;
        case KIND_OBJECT:
            return x->object == y->object;
        default:
            return false;
    }
}

int32_t JS_RelationalCompare(RValue* out, const RValue* x, const RValue* y, bool leftFirst) {
    RValue_SetReal(out, 0);
    static const char kFailed[] = "Comparison failed to convert left argument to primitive value.";
    ScopedRValue px;
    ScopedRValue py;
    const RValue* first = leftFirst ? x : y;
    const RValue* second = leftFirst ? y : x;
    RValue* firstOut = leftFirst ? &px.value : &py.value;
    RValue* secondOut = leftFirst ? &py.value : &px.value;
    int32_t status = Checked(F_JS_ToPrimitive(firstOut, first, kNoHint), kFailed);
    if (status != JS_STATUS_OK) return status;
    status = Checked(F_JS_ToPrimitive(secondOut, second, kNoHint), kFailed);
    if (status != JS_STATUS_OK) return status;

    if (RValue_KindOf(&px.value) == KIND_STRING && RValue_KindOf(&py.value) == KIND_STRING) {
        RValue_SetReal(out, StringLess(RValue_GetCStringOrEmpty(&px.value), RValue_GetCStringOrEmpty(&py.value)));
        return JS_STATUS_OK;
    }
    ScopedRValue nx;
    ScopedRValue ny;
    F_JS_ToNumber(&nx.value, &px.value, false);
    F_JS_ToNumber(&ny.value, &py.value, false);
    const double left = JS_ConvertedNumberOr(&nx.value, JS_NaN());
    const double right = JS_ConvertedNumberOr(&ny.value, JS_NaN());
    if (std::isnan(left) || std::isnan(right)) {
        RValue_InitUndefined(out);
        return JS_STATUS_OK;
    }
    RValue_SetReal(out, NumberLess(left, right));
    return JS_STATUS_OK;
}

bool JS_IsCallable(const RValue* value) {
    const uint32_t kind = RValue_KindOf(value);
    switch (kind) {
        case KIND_NUMBER:
        case KIND_STRING:
        case KIND_UNDEFINED:
        case KIND_UNSET:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_NULL:
        case KIND_BOOL:
            return false;
        case KIND_OBJECT:
            return value->object != nullptr && JS_IsFunctionObject(value->object);
        default:
            Code_Error("unhandled type for JS_IsCallable %d", static_cast<int>(kind));
            return false;
    }
}

bool JS_IsFunctionObject(const QKObjectBase* object) {
    return object->m_kind == OBJECT_KIND_METHOD;
}
