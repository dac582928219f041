// Array fixtures for the array builtin tests: arrays written as text-like literals and read
// back as text, so a table of cases can state inputs and expected contents in one line.
#pragma once

#include <cstdio>
#include <string>

#include "Files/Code/Code_Array.h"
#include "engine/Files/Function/Function_TestSupport.h"

// The contents of a value as compact text: numbers as %g, strings quoted with ', undefined as
// "undef", arrays as [a,b,...] (an array met again inside itself as "[...]").
inline std::string Describe(const RValue& value, int depth = 0) {
    switch (RValue_KindOf(&value)) {
        case KIND_NUMBER: {
            char text[32];
            std::snprintf(text, sizeof text, "%g", value.real);
            return text;
        }
        case KIND_BOOL: return value.real > 0.5 ? "true" : "false";
        case KIND_STRING: return "'" + std::string(RValue_GetCString(&value)) + "'";
        case KIND_UNDEFINED: return "undef";
        case KIND_ARRAY: {
            if (depth > 4) return "[...]";
            std::string text = "[";
            for (int32_t i = 0; value.array != nullptr && i < value.array->length; ++i) {
                if (i > 0) text += ",";
                text += Describe(value.array->items[i], depth + 1);
            }
            return text + "]";
        }
        default: return "kind" + std::to_string(RValue_KindOf(&value));
    }
}

inline std::string Describe(RefDynamicArrayOfRValue* array) { return Describe(ArrayValue(array)); }

class ArrayBuiltinTest : public BuiltinTest {
protected:
    // An array of numbers and texts: each element written as in a table (1, 'x' as "x").
    RefDynamicArrayOfRValue* Make(std::initializer_list<Arg> elements) {
        RefDynamicArrayOfRValue* array = m_values.Array({});
        Array_Resize(array, static_cast<int32_t>(elements.size()));
        int32_t i = 0;
        for (const Arg& element : elements) {
            const RValue value = element.isText ? m_values.String(element.text.c_str()) : element.value;
            RValue_CopyAssign(&array->items[i++], &value);
        }
        return array;
    }

    // Makes element i of array hold (a reference to) value.
    static void Store(RefDynamicArrayOfRValue* array, int32_t i, RefDynamicArrayOfRValue* value) {
        const RValue held = ArrayValue(value);
        RValue_CopyAssign(&array->items[i], &held);
    }
};
