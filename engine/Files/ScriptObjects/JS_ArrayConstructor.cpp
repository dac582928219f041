// The Array constructor, Array.isArray, the array literal and the set-up of Array.prototype.
#include <cmath>
#include <cstring>

#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_ArrayPrototype.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr double kMaxArrayLength = 4294967295.0;
constexpr int32_t kLiteralCapacity = 8;

// out := an Array whose elements are copies of the values, with the attributes.
void ArrayOfValues(RValue* out, int32_t capacity, int32_t count, const RValue* values,
                   uint32_t attributes) {
    JS_NewArrayObject(out, capacity);
    QKObjectBase* store = JS_ArrayElementStore(JS_ObjectOf(out));
    for (int32_t i = 0; i < count; ++i) {
        JS_ArrayStoreSetWithAttributes(store, static_cast<uint32_t>(i), &values[i], attributes);
    }
}

// out := an Array of the given length without elements; RangeError "NoMessage" for a length
// that is negative, fractional or beyond 4294967295.
void ArrayOfLength(RValue* out, double length) {
    if (!(length >= 0 && length <= kMaxArrayLength) || std::floor(length) != length) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    // A length the store cannot hold raises RangeError from the store itself and leaves an
    // empty Array.
    JS_NewArrayObject(out, length <= 0x7FFFFFFF ? static_cast<int32_t>(length) : 0x7FFFFFFF);
    QKObjectBase* store = JS_ArrayElementStore(JS_ObjectOf(out));
    const int32_t capacity = store->m_slots != nullptr ? store->m_slotCapacity : 0;
    if (capacity >= length) store->m_slotCount = static_cast<int32_t>(length);
}

}  // namespace

void JS_ArrayConstructor(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc == 1) {
        switch (RValue_KindOf(&args[0])) {
            case KIND_NUMBER:
                ArrayOfLength(result, args[0].real);
                return;
            case KIND_INT32:
                ArrayOfLength(result, args[0].i32);
                return;
            case KIND_INT64: {
                const int64_t length = args[0].i64;
                ArrayOfLength(result, length < 0 ? -1.0 : static_cast<double>(length));
                return;
            }
            default:
                break;
        }
    }
    ArrayOfValues(result, argc, argc, args, JS_ATTR_METHOD);
}

void JS_ArrayIsArray(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const QKObjectBase* object = argc > 0 ? JS_ObjectOf(&args[0]) : nullptr;
    const bool isArray = object != nullptr && object->m_className != nullptr &&
                         std::strcmp(object->m_className, "Array") == 0;
    RValue_Free(result);
    result->real = isArray ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = KIND_BOOL;
}

void JS_NewArrayLiteral(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ArrayOfValues(result, argc > kLiteralCapacity ? argc : kLiteralCapacity, argc, args,
                  JS_ATTR_ALL);
}

void JS_SetupArray() {
    QKObjectBase* prototype = JS_NewPlainObject();
    prototype->m_className = "[[Array]]";
    g_JSArrayPrototype = prototype;

    JS_AddArrayPrototypeMethods(prototype);

    CScriptRef* constructor = JS_NewConstructor(JS_ArrayConstructor, JS_ArrayConstructor, 0);
    JS_AddNativeMethod(constructor, "isArray", JS_ArrayIsArray, 0, 0);
    JS_InstallConstructor(prototype, constructor, 0, "Array");
}
