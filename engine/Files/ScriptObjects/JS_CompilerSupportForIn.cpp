// for-in: an iterator over the enumerable properties of an object and its prototypes, held in
// an iterator value (kind 14) for the length of the loop.
#include "Files/Code/Code_Error.h"
#include "Files/ScriptObjects/JS_CompilerSupport.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Enumerate.h"
#include "Files/ScriptObjects/JS_Throw.h"

namespace {

constexpr const char kStackImbalance[] =
    "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";

void SetUndefined(RValue* result) {
    RValue_Free(result);
    RValue_InitUndefined(result);
}

}  // namespace

void F_JS_ForInIterator(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue* subject = argc > 0 ? &args[0] : &g_UndefinedValue;
    const uint32_t kind = RValue_KindOf(subject);
    if (kind == KIND_UNDEFINED || kind == KIND_NULL || kind == KIND_UNSET) {
        SetUndefined(result);
        return;
    }
    ScopedRValue object;
    if (F_JS_ToObject(&object.value, subject) != JS_STATUS_OK || object.value.object == nullptr) {
        JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    auto* iterator = new PropertyIterator(object.value.object, 1);
    iterator->m_walkPrototypes = true;
    RValue_Free(result);
    result->ptr = iterator;
    result->flags = 0;
    result->kind = KIND_ITERATOR;
}

void F_JS_ForInIteratorGetNext(RValue* result, CInstance*, CInstance*, int32_t argc,
                               RValue* args) {
    if (argc < 1 || RValue_KindOf(&args[0]) != KIND_ITERATOR || args[0].ptr == nullptr) {
        Code_Error("%s", kStackImbalance);
        return;
    }
    auto* iterator = static_cast<PropertyIterator*>(args[0].ptr);
    if (!iterator->Next(result)) SetUndefined(result);
}

void F_JS_ForInIteratorDelete(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue* value = argc > 0 ? &args[0] : &g_UndefinedValue;
    switch (RValue_KindOf(value)) {
        case KIND_UNDEFINED: return;
        case KIND_ITERATOR: delete static_cast<PropertyIterator*>(value->ptr); return;
        default: Code_Error("%s", kStackImbalance); return;
    }
}
