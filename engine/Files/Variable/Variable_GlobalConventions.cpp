#include "Files/Variable/Variable_GlobalConventions.h"

#include <cmath>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Value.h"

double Variable_ToNumber(const RValue* value) {
    if (RValue_KindOf(value) == KIND_NUMBER) return value->real;
    return RValue_ToReal(value);
}

int32_t Variable_RoundToInt(double number) {
    if (!std::isfinite(number)) return 0;
    // nearbyint rounds ties to even under the default rounding mode.
    const double rounded = std::nearbyint(number);
    if (rounded < static_cast<double>(INT32_MIN) || rounded > static_cast<double>(INT32_MAX))
        return 0;
    return static_cast<int32_t>(rounded);
}

int32_t Variable_ToInt(const RValue* value) {
    return Variable_RoundToInt(Variable_ToNumber(value));
}

bool Variable_ToFlag(const RValue* value) {
    return Variable_ToInt(value) > 0.5;
}

int32_t Variable_SlotIndex(int32_t arrayIndex, int32_t slotCount) {
    return arrayIndex >= 0 && arrayIndex < slotCount ? arrayIndex : 0;
}

void Variable_SetNumber(RValue* out, double number) {
    out->real = number;
    out->flags = 0;
    out->kind = KIND_NUMBER;
}

void Variable_SetText(RValue* out, const char* text) {
    out->flags = 0;
    RValue_InitString(out, text != nullptr ? text : "");
}

void Variable_SetUndefined(RValue* out) {
    RValue_InitUndefined(out);
}

void Variable_SetPointer(RValue* out, void* pointer) {
    out->ptr = pointer;
    out->flags = 0;
    out->kind = KIND_PTR;
}

void Variable_SetInt64(RValue* out, int64_t number) {
    out->i64 = number;
    out->flags = 0;
    out->kind = KIND_INT64;
}

void Variable_SetFolderString(RValue* out, const std::string& path) {
    if (path.empty() || path.back() == '/' || path.back() == '\\') {
        Variable_SetText(out, path.c_str());
        return;
    }
    Variable_SetText(out, (path + "\\").c_str());
}
