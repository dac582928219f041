// The kind tests. Most compare the whole kind word, so a value carrying container marks in
// the kind word's top byte fails them; is_numeric and is_matrix look at the low 24 bits only.
#include "Files/Function/Function_Type.h"

#include "Files/Code/Code_Array.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Platform/QKObjectBase.h"

namespace {

void ReturnTruth(RValue* result, bool truth) { Builtin_ReturnReal(result, truth ? 1.0 : 0.0); }

// The kind word of the first argument (undefined when none was passed).
uint32_t KindWord(int32_t argc, const RValue* args) { return argc > 0 ? args[0].kind : KIND_UNDEFINED; }

bool IsNumericKind(uint32_t kind) {
    kind &= RVALUE_KIND_MASK;
    return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

// A 4x4 matrix held as a plain array: exactly 16 numbers, int32s or int64s.
bool IsMatrixArray(const RValue* value) {
    const RefDynamicArrayOfRValue* array = value->array;
    if (array == nullptr || array->length != 16 || array->items == nullptr) return false;
    for (int32_t i = 0; i < array->length; ++i) {
        const uint32_t kind = RValue_KindOf(&array->items[i]);
        if (kind != KIND_NUMBER && kind != KIND_INT32 && kind != KIND_INT64) return false;
    }
    return true;
}

}  // namespace

#define QK_KIND_TEST(name, kindNumber) \
    QK_BUILTIN(name) { ReturnTruth(result, KindWord(argc, args) == (kindNumber)); }

QK_KIND_TEST(F_is_real, KIND_NUMBER)
QK_KIND_TEST(F_is_string, KIND_STRING)
QK_KIND_TEST(F_is_array, KIND_ARRAY)
QK_KIND_TEST(F_is_ptr, KIND_PTR)
QK_KIND_TEST(F_is_vec3, KIND_VEC3)
QK_KIND_TEST(F_is_undefined, KIND_UNDEFINED)
QK_KIND_TEST(F_is_int32, KIND_INT32)
QK_KIND_TEST(F_is_vec4, KIND_VEC4)
QK_KIND_TEST(F_is_int64, KIND_INT64)
QK_KIND_TEST(F_is_bool, KIND_BOOL)

#undef QK_KIND_TEST

QK_BUILTIN(F_is_numeric) { ReturnTruth(result, IsNumericKind(KindWord(argc, args))); }

QK_BUILTIN(F_is_matrix) {
    if (argc < 1) {
        ReturnTruth(result, false);
        return;
    }
    const uint32_t kind = RValue_KindOf(&args[0]);
    ReturnTruth(result, kind == KIND_VEC44 || (kind == KIND_ARRAY && IsMatrixArray(&args[0])));
}

// Structs, methods and weak references count; an object value holding an instance does not.
QK_BUILTIN(F_is_struct) {
    const bool isStruct = KindWord(argc, args) == KIND_OBJECT && args[0].object != nullptr &&
                          args[0].object->m_kind != OBJECT_KIND_INSTANCE;
    ReturnTruth(result, isStruct);
}

QK_BUILTIN(F_is_method) {
    // The kind is tested first: JS_IsCallable raises for kinds that are no script value.
    ReturnTruth(result, KindWord(argc, args) == KIND_OBJECT && JS_IsCallable(&args[0]));
}
