// Small builders for values in tests, and owners that release what a test made.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Args.h"
#include "Platform/MemoryManager.h"

inline RValue MakeValue(uint32_t kind, int64_t payload = 0) {
    RValue value;
    value.i64 = payload;
    value.flags = 0;
    value.kind = kind;
    return value;
}

inline RValue Number(double real) {
    RValue value = MakeValue(KIND_NUMBER);
    value.real = real;
    return value;
}

inline RValue Bool(double real) {
    RValue value = MakeValue(KIND_BOOL);
    value.real = real;
    return value;
}

inline RValue Int32(int32_t i) {
    RValue value = MakeValue(KIND_INT32);
    value.i32 = i;
    return value;
}

inline RValue Int64(int64_t i) { return MakeValue(KIND_INT64, i); }
inline RValue Undefined() { return MakeValue(KIND_UNDEFINED); }
inline RValue Unset() { return MakeValue(KIND_UNSET); }

inline RValue Pointer(const void* pointer) {
    RValue value = MakeValue(KIND_PTR);
    value.ptr = const_cast<void*>(pointer);
    return value;
}

// A kind-6 value for an object the test stands in for (any distinct address serves).
inline RValue Object(const void* object) {
    RValue value = MakeValue(KIND_OBJECT);
    value.object = reinterpret_cast<QKObjectBase*>(const_cast<void*>(object));
    return value;
}

inline RValue ArrayValue(RefDynamicArrayOfRValue* array) {
    RValue value = MakeValue(KIND_ARRAY);
    value.array = array;
    return value;
}

// The message of the runtime error that body raises, or "" when it raises none.
inline std::string ErrorOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const QKTSLException& error) {
        return error.Message();
    }
    return "";
}

// Owns the string values and arrays a test makes and releases them at the end of the test (or
// at Release); arrays are freed the way the collector frees an unreachable array, so they leave
// the collector's table with them. The arrays are no roots: a test that runs a collection while
// it still needs them keeps them reachable itself.
class TestValues {
public:
    TestValues() = default;
    TestValues(const TestValues&) = delete;
    TestValues& operator=(const TestValues&) = delete;

    ~TestValues() { Release(); }

    void Release() {
        for (RValue& value : m_strings) RValue_Free(&value);
        m_strings.clear();
        // Like the collector, release what the arrays hold before freeing any of them: the
        // strings they hold are released, references between them are dropped.
        for (RefDynamicArrayOfRValue* array : m_arrays) {
            for (int32_t i = 0; i < array->length; ++i) {
                if (RValue_KindOf(&array->items[i]) != KIND_ARRAY) RValue_Free(&array->items[i]);
                RValue_InitUndefined(&array->items[i]);
            }
        }
        for (RefDynamicArrayOfRValue* array : m_arrays) {
            GC_RemoveFromRememberedSets(array);
            GC_FreeObject(array, false);
        }
        m_arrays.clear();
    }

    // A string value holding one reference that the owner releases; copies add references.
    RValue String(const char* text) {
        RValue value = MakeValue(KIND_STRING);
        value.str = RefString_New(text);
        m_strings.push_back(value);
        return value;
    }

    // A string value whose record is null.
    static RValue StringWithoutRecord() { return MakeValue(KIND_STRING); }

    // A new array with count 1 holding a reference to each element.
    RefDynamicArrayOfRValue* Array(std::initializer_list<RValue> elements) {
        RefDynamicArrayOfRValue* array = Array_New();
        Array_Resize(array, static_cast<int32_t>(elements.size()));
        int32_t i = 0;
        for (const RValue& element : elements) {
            RValue_CopyAssign(&array->items[i], &element);
            ++i;
        }
        m_arrays.push_back(array);
        return array;
    }

private:
    std::vector<RValue> m_strings;
    std::vector<RefDynamicArrayOfRValue*> m_arrays;
};

// Calls builtins with no self or other; the last call's result stays in `result` until the next
// call or the end.
class BuiltinCaller {
public:
    BuiltinCaller() { RValue_InitUndefined(&result); }
    ~BuiltinCaller() { RValue_Free(&result); }
    BuiltinCaller(const BuiltinCaller&) = delete;
    BuiltinCaller& operator=(const BuiltinCaller&) = delete;

    const RValue& Call(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        RValue_Free(&result);
        RValue_InitUndefined(&result);
        routine(&result, nullptr, nullptr, static_cast<int32_t>(arguments.size()), arguments.data());
        return result;
    }
    double Real(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        return RValue_ToReal(&Call(routine, std::move(arguments)));
    }

    RValue result;
};
