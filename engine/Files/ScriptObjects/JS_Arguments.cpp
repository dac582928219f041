// Arguments objects.
#include "Files/ScriptObjects/JS_Arguments.h"

#include "Files/Code/Code_GC.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

QKObjectBase* ElementStore(QKObjectBase* object) {
    const RValue* slot = JS_FindVariableCell(object, JS_SLOT_ELEMENTS);
    return slot != nullptr ? JS_ObjectOf(slot) : nullptr;
}

}  // namespace

void JS_CreateArgumentsObject(RValue* out, CScriptRef* function, int32_t argc, RValue* args,
                              bool noCallee) {
    QKObjectBase* object = JS_NewPlainObject();
    *out = JS_ObjectValue(object);
    JSGCContextScope context(object);
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    object->m_getOwnProperty = JS_ArgumentsGetOwnProperty;
    object->m_className = "Arguments";
    object->AddInt("length", argc, JS_ATTR_METHOD);

    // Elements are the store's variables by index, created as undefined when first read.
    const int32_t declared = JS_FunctionLength(function);
    QKObjectBase* store = QKObjectBase_Alloc(declared > argc ? declared : argc, KIND_UNDEFINED,
                                             OBJECT_KIND_STRUCT, false);
    RValue* slot = JS_VariableCell(object, JS_SLOT_ELEMENTS);
    RValue_Free(slot);
    *slot = JS_ObjectValue(store);
    GC_WriteBarrier(object, store);

    JSGCContextScope storeContext(store);
    for (int32_t i = argc - 1; i >= 0; --i) {
        JS_StoreCell(store->GetOrCreateVar(i), &args[i], JS_ATTR_ALL);
    }
    if (!noCallee) {
        RValue callee = JS_ObjectValue(function);
        callee.flags = JS_ATTR_METHOD;
        JS_DefineOwnProperty(object, "callee", &callee, false);
    }
}

void JS_ArgumentsGetOwnProperty(QKObjectBase* object, RValue* out, const char* name) {
    JSGCContextScope context(nullptr);
    if (JS_IsDigitName(name)) {
        QKObjectBase* store = ElementStore(object);
        const int32_t index = JS_DigitNameValue(name);
        if (store != nullptr && index < store->m_slotCount) {
            // Like every get-own hook the cell is copied without taking a reference.
            const RValue* element = JS_FindVariableCell(store, index);
            if (element != nullptr) {
                *out = *element;
            } else {
                RValue_InitUndefined(out);
            }
            return;
        }
    }
    JS_DefaultGetOwnProperty(object, out, name);
}

int32_t JS_ArgumentsPutByName(QKObjectBase* object, const RValue* value, const char* name) {
    JSGCContextScope context(object);
    if (!JS_IsDigitName(name)) return JS_DefineOwnProperty(object, name, value, false);
    QKObjectBase* store = ElementStore(object);
    if (store == nullptr) return JS_DEFINE_REFUSED;
    RValue* element = store->GetOrCreateVar(JS_DigitNameValue(name));
    JSGCContextScope storeContext(store);
    JS_StoreCell(element, value, value->flags);
    return JS_DEFINE_DONE;
}
