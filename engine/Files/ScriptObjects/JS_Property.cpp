// The property model: hook resolution, lookup, assignment, definition and deletion.
#include "Files/ScriptObjects/JS_Property.h"

#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Arguments.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/QKObjectBase.h"

JSPutByNameRoutine g_JSArrayPutByName = nullptr;

namespace {

bool IsAbsent(const RValue* value) { return RValue_KindOf(value) == KIND_UNSET; }
bool IsAbsentOrUndefined(const RValue* value) {
    return IsAbsent(value) || RValue_KindOf(value) == KIND_UNDEFINED;
}
bool IsDataProperty(const RValue* value) {
    return !IsAbsentOrUndefined(value) && !JS_IsAccessorDescriptor(value);
}
bool HasClass(const QKObjectBase* object, const char* className) {
    return object->m_className != nullptr && std::strcmp(object->m_className, className) == 0;
}

// The nearest hook along the prototype chain, starting at the object itself.
template <typename Hook>
Hook InheritedHook(QKObjectBase* object, Hook QKObjectBase::*member) {
    for (QKObjectBase* holder = object; holder != nullptr; holder = holder->m_prototype) {
        if (holder->*member != nullptr) return holder->*member;
    }
    return nullptr;
}

// Whether the two property values hold the same value for a redefinition: same kind and the
// same number, text, object or payload.
bool SameValue(const RValue* a, const RValue* b) {
    const uint32_t kind = RValue_KindOf(a);
    if (kind != RValue_KindOf(b)) return false;
    switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL: return a->real == b->real;
        case KIND_INT32: return a->i32 == b->i32;
        case KIND_STRING: {
            const char* x = RValue_GetCString(a);
            const char* y = RValue_GetCString(b);
            if (x == nullptr || y == nullptr) return x == y;
            return std::strcmp(x, y) == 0;
        }
        case KIND_UNDEFINED:
        case KIND_NULL:
        case KIND_UNSET: return true;
        default: return a->i64 == b->i64;
    }
}

// The bool result of a deletion; out is a fresh value.
void SetDeleted(RValue* out, bool deleted) {
    out->real = deleted ? 1.0 : 0.0;
    out->flags = 0;
    out->kind = KIND_BOOL;
}

bool SetterPresent(const RValue* accessor) {
    const RValue* setter = JS_AccessorEntry(accessor->object, JS_SLOT_SETTER);
    return !IsAbsentOrUndefined(setter);
}

// The definition itself, with the object on the GC context stack.
int32_t DefineWithContext(QKObjectBase* object, const char* name, const RValue* desc,
                          bool throwOnReject) {
    const int32_t reject = throwOnReject ? JS_DEFINE_THROW : JS_DEFINE_REFUSED;
    RValue current;
    JS_GetOwnProperty(object, &current, name);

    if (IsAbsentOrUndefined(&current)) {
        if (!object->IsExtensible()) return reject;
        const int32_t id = Variable_FindOrAddInstanceName(name);
        if (id >= 0) JS_StoreCell(JS_VariableCell(object, id), desc, desc->flags);
        return JS_DEFINE_DONE;
    }
    if (IsAbsent(desc) || (SameValue(desc, &current) && desc->flags == current.flags)) {
        return JS_DEFINE_DONE;
    }

    const bool configurable = (current.flags & RVALUE_FLAG_CONFIGURABLE) != 0;
    uint32_t flags = desc->flags;
    if (!configurable) {
        if ((flags & RVALUE_FLAG_CONFIGURABLE) != 0) return reject;
        if ((flags & RVALUE_FLAG_ENUMERABLE) != 0 &&
            (current.flags & RVALUE_FLAG_ENUMERABLE) == 0) {
            return reject;
        }
    }
    const bool currentAccessor = JS_IsAccessorDescriptor(&current);
    const bool descAccessor = JS_IsAccessorDescriptor(desc);
    if (currentAccessor != descAccessor) {
        if (!configurable) return reject;
        // The kind of property changes: it keeps no enumerable or configurable bit it lacked.
        flags &= current.flags | ~(RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE);
    } else if (!currentAccessor) {
        const bool currentWritable = (current.flags & RVALUE_FLAG_WRITABLE) != 0;
        if (!configurable && !currentWritable &&
            ((desc->flags & RVALUE_FLAG_WRITABLE) != 0 || !SameValue(desc, &current))) {
            return reject;
        }
    } else {
        Code_Error("these are both accessors i guess??");
        return reject;
    }

    const int32_t id = Variable_FindInstanceName2(object, name);
    if (id >= 0) {
        JS_StoreCell(JS_VariableCell(object, id), desc, flags);
    } else {
        object->AddRValue(name, desc, flags);
    }
    return JS_DEFINE_DONE;
}

}  // namespace

// ---- Hooks and lookup ------------------------------------------------------------------------

void JS_DefaultGetOwnProperty(QKObjectBase* object, RValue* out, const char* name) {
    RValue_SetUnset(out);
    if (object->m_vars == nullptr) return;
    const int32_t id = Variable_FindOrAddInstanceName(name);
    RValue* cell = nullptr;
    if (id >= 0 && object->m_vars->Find(id, &cell)) *out = *cell;
}

void JS_GetOwnProperty(QKObjectBase* object, RValue* out, const char* name) {
    const QKGetOwnPropertyHook hook = InheritedHook(object, &QKObjectBase::m_getOwnProperty);
    if (hook == nullptr) {
        RValue_SetUnset(out);
        return;
    }
    hook(object, out, name);
}

void JS_GetProperty(QKObjectBase* object, RValue* out, const char* name) {
    RValue_SetUnset(out);
    for (QKObjectBase* holder = object; holder != nullptr; holder = holder->m_prototype) {
        JS_GetOwnProperty(holder, out, name);
        if (!IsAbsent(out)) return;
    }
}

void JS_GetPropertyValue(QKObjectBase* object, RValue* out, const char* name) {
    RValue found;
    JS_GetProperty(object, &found, name);
    if (!JS_IsAccessorDescriptor(&found)) {
        out->kind = found.kind;
        out->flags = found.flags;
        RValue_CopyRef(out, &found);
        return;
    }
    RValue_InitUndefined(out);
    const RValue* getter = JS_AccessorEntry(found.object, JS_SLOT_GETTER);
    if (IsAbsentOrUndefined(getter)) return;
    JS_CallGetter(object, out, &found);
}

bool JS_CanPut(QKObjectBase* object, const char* name) {
    RValue own;
    JS_GetOwnProperty(object, &own, name);
    if (IsAbsentOrUndefined(&own)) {
        if (object->m_prototype != nullptr) {
            RValue inherited;
            JS_GetProperty(object, &inherited, name);
            if (IsDataProperty(&inherited)) return (inherited.flags & RVALUE_FLAG_WRITABLE) != 0;
        }
        return object->IsExtensible();
    }
    if (JS_IsAccessorDescriptor(&own)) return SetterPresent(&own);
    return (own.flags & RVALUE_FLAG_WRITABLE) != 0;
}

int32_t JS_PutProperty(QKObjectBase* object, const RValue* value, const char* name,
                       bool throwOnReject) {
    if (!JS_CanPut(object, name)) {
        if (throwOnReject) JS_ThrowTypeError("NoMessage");
        return JS_DEFINE_REFUSED;
    }
    RValue own;
    JS_GetOwnProperty(object, &own, name);
    RValue cell = *value;
    if (IsAbsent(&own) || JS_IsAccessorDescriptor(&own)) {
        RValue inherited;
        JS_GetProperty(object, &inherited, name);
        if (JS_IsAccessorDescriptor(&inherited)) {
            JS_CallSetter(object, value, &inherited);
            return JS_DEFINE_DONE;
        }
        cell.flags = JS_ATTR_ALL;
    } else {
        cell.flags = own.flags;
        if (HasClass(object, "Array") && g_JSArrayPutByName != nullptr) {
            return g_JSArrayPutByName(object, &cell, name);
        }
        if (HasClass(object, "Arguments")) return JS_ArgumentsPutByName(object, &cell, name);
    }
    return JS_DefineOwnProperty(object, name, &cell, throwOnReject);
}

// ---- Definition ------------------------------------------------------------------------------

int32_t JS_DefaultDefineOwnProperty(QKObjectBase* object, const char* name,
                                    const RValue* descriptor, bool throwOnReject) {
    JSGCContextScope context(object);
    return DefineWithContext(object, name, descriptor, throwOnReject);
}

int32_t JS_DefineOwnProperty(QKObjectBase* object, const char* name, const RValue* descriptor,
                             bool throwOnReject) {
    QKDefineOwnPropertyHook hook = InheritedHook(object, &QKObjectBase::m_defineOwnProperty);
    if (hook == nullptr) hook = JS_DefaultDefineOwnProperty;
    return hook(object, name, descriptor, throwOnReject);
}

int32_t JS_DefineOwnProperty(QKObjectBase* object, const RValue* name, const RValue* descriptor,
                             bool throwOnReject) {
    const char* text = RValue_GetCString(name);
    return JS_DefineOwnProperty(object, text != nullptr ? text : "", descriptor, throwOnReject);
}

// ---- Deletion --------------------------------------------------------------------------------

void JS_DefaultDeleteProperty(QKObjectBase* object, RValue* out, const char* name, bool strict) {
    SetDeleted(out, true);

    if (*name != '\0' && JS_IsDigitName(name) &&
        (HasClass(object, "Array") || HasClass(object, "Arguments"))) {
        const RValue* storeValue = JS_FindVariableCell(object, JS_SLOT_ELEMENTS);
        QKObjectBase* store = storeValue != nullptr ? JS_ObjectOf(storeValue) : nullptr;
        const int32_t index = JS_DigitNameValue(name);
        if (store == nullptr || index >= store->m_slotCount) {
            SetDeleted(out, false);
            return;
        }
        RValue* element = JS_VariableCell(store, index);
        RValue_Free(element);
        RValue_InitUndefined(element);
        return;
    }

    const int32_t id = Variable_FindInstanceName2(object, name);
    RValue* cell = id >= 0 ? JS_FindVariableCell(object, id) : nullptr;
    if (cell == nullptr || IsAbsent(cell)) return;
    if ((cell->flags & RVALUE_FLAG_CONFIGURABLE) == 0) {
        SetDeleted(out, false);
        if (strict) {
            JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
        }
        return;
    }
    RValue_Free(cell);
    RValue_SetUnset(cell);
}

void JS_DeleteProperty(QKObjectBase* object, RValue* out, const char* name, bool strict) {
    const QKDeletePropertyHook hook = InheritedHook(object, &QKObjectBase::m_deleteProperty);
    if (hook == nullptr) {
        SetDeleted(out, true);
        return;
    }
    hook(object, out, name, strict);
}
