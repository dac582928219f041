// Descriptor objects to property cells and back.
#include "Files/ScriptObjects/JS_Descriptor.h"

#include <initializer_list>

#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

bool Present(const RValue* value) { return RValue_KindOf(value) != KIND_UNSET; }

// Sets an accessor entry from a "get" or "set" member: false when the member is neither
// callable nor undefined.
bool SetAccessorMember(QKObjectBase* descriptor, int32_t slot, const RValue* member) {
    const bool undefined = RValue_KindOf(member) == KIND_UNDEFINED;
    if (!undefined && !JS_IsCallable(member)) return false;
    JS_SetAccessorEntry(descriptor, slot,
                        undefined ? nullptr : static_cast<CScriptRef*>(member->object));
    return true;
}

void DefineMember(QKObjectBase* object, const char* name, RValue value) {
    value.flags = JS_ATTR_ALL;
    JS_DefineOwnProperty(object, name, &value, false);
}

RValue BoolValue(bool flag) {
    RValue value;
    value.real = flag ? 1.0 : 0.0;
    value.flags = 0;
    value.kind = KIND_BOOL;
    return value;
}

// The function of an accessor entry as an object value; a null object without a function.
RValue AccessorMember(QKObjectBase* descriptor, int32_t slot) {
    const RValue* entry = JS_AccessorEntry(descriptor, slot);
    auto* function = RValue_KindOf(entry) == KIND_ACCESSOR ? static_cast<QKObjectBase*>(entry->ptr)
                                                            : nullptr;
    return JS_ObjectValue(function);
}

}  // namespace

int32_t JS_ToPropertyDescriptor(RValue* out, const RValue* descriptorObject) {
    QKObjectBase* source = JS_ObjectOf(descriptorObject);
    if (source == nullptr) return 1;
    RValue_InitUndefined(out);
    bool hasData = false;
    RValue member;

    JS_GetProperty(source, &member, "value");
    if (Present(&member)) {
        *out = member;
        out->flags = 0;
        hasData = true;
    }
    uint32_t flags = 0;
    JS_GetProperty(source, &member, "enumerable");
    if (Present(&member) && JS_ToBoolean(&member)) flags |= RVALUE_FLAG_ENUMERABLE;
    JS_GetProperty(source, &member, "configurable");
    if (Present(&member) && JS_ToBoolean(&member)) flags |= RVALUE_FLAG_CONFIGURABLE;
    JS_GetProperty(source, &member, "writable");
    if (Present(&member)) {
        hasData = true;
        if (JS_ToBoolean(&member)) flags |= RVALUE_FLAG_WRITABLE;
    }
    out->flags = flags;

    QKObjectBase* accessor = nullptr;
    for (const int32_t slot : {JS_SLOT_GETTER, JS_SLOT_SETTER}) {
        JS_GetProperty(source, &member, slot == JS_SLOT_GETTER ? "get" : "set");
        if (!Present(&member)) continue;
        if (hasData) return 1;
        if (accessor == nullptr) accessor = JS_NewAccessorDescriptor();
        if (!SetAccessorMember(accessor, slot, &member)) return 1;
        *out = JS_ObjectValue(accessor);
        out->flags = flags;
    }
    return 0;
}

void JS_FromPropertyDescriptor(RValue* out, const RValue* propertyCell) {
    const uint32_t kind = RValue_KindOf(propertyCell);
    if (kind == KIND_UNDEFINED || kind == KIND_UNSET) {
        RValue_InitUndefined(out);
        return;
    }
    QKObjectBase* object = JS_NewPlainObject();
    *out = JS_ObjectValue(object);
    const uint32_t flags = propertyCell->flags;
    if (JS_IsAccessorDescriptor(propertyCell)) {
        DefineMember(object, "get", AccessorMember(propertyCell->object, JS_SLOT_GETTER));
        DefineMember(object, "set", AccessorMember(propertyCell->object, JS_SLOT_SETTER));
    } else {
        DefineMember(object, "value", *propertyCell);
        DefineMember(object, "writable", BoolValue((flags & RVALUE_FLAG_WRITABLE) != 0));
    }
    DefineMember(object, "enumerable", BoolValue((flags & RVALUE_FLAG_ENUMERABLE) != 0));
    DefineMember(object, "configurable", BoolValue((flags & RVALUE_FLAG_CONFIGURABLE) != 0));
}
