// Object and Object.prototype.
#include "Files/ScriptObjects/JS_GlobalObject.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Descriptor.h"
#include "Files/ScriptObjects/JS_Enumerate.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

RValue g_JSObjectConstructor = {{0.0}, 0, KIND_UNDEFINED};

namespace {

#define JS_NATIVE(name) \
    void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)

const RValue* Argument(int32_t argc, RValue* args, int32_t index) {
    return index < argc ? &args[index] : &g_UndefinedValue;
}

// The object of argument index; null (after raising TypeError "NoMessage") when it is none.
QKObjectBase* ObjectArgument(int32_t argc, RValue* args, int32_t index) {
    QKObjectBase* object = JS_ObjectOf(Argument(argc, args, index));
    if (object == nullptr) JS_ThrowTypeError("NoMessage");
    return object;
}

void SetObject(RValue* result, QKObjectBase* object) {
    const RValue value = JS_ObjectValue(object);
    RValue_CopyAssign(result, &value);
}

// A property name from a value: status of ToString; a failure raises TypeError with message.
int32_t NameOf(const RValue* value, RValue* name, const char* message) {
    const int32_t status = F_JS_ToString(name, value);
    if (status == JS_STATUS_FAILED) JS_ThrowTypeError(message);
    return status;
}

// ---- Object constructor ----------------------------------------------------------------------

JS_NATIVE(ObjectGetPrototypeOf) {
    (void)self, (void)other;
    QKObjectBase* object = ObjectArgument(argc, args, 0);
    if (object == nullptr) return;
    // An object without a prototype gives an object value holding a null pointer, not null.
    SetObject(result, object->m_prototype);
}

JS_NATIVE(ObjectGetOwnPropertyDescriptor) {
    (void)self, (void)other;
    QKObjectBase* object = ObjectArgument(argc, args, 0);
    if (object == nullptr) return;
    ScopedRValue name;
    if (NameOf(Argument(argc, args, 1), &name.value,
               "Could not convert property name to a string") != JS_STATUS_OK) {
        return;
    }
    RValue property;
    JS_GetOwnProperty(object, &property, RValue_GetCStringOrEmpty(&name.value));
    RValue_Free(result);
    JS_FromPropertyDescriptor(result, &property);
}

// An Array of the own property names (mask 0: all, mask 1: enumerable ones), in iteration order.
void OwnNames(RValue* result, QKObjectBase* object, int32_t mask) {
    int32_t count = 0;
    {
        PropertyIterator counter(object, mask);
        ScopedRValue name;
        while (counter.Next(&name.value)) ++count;
    }
    ScopedRValue array;
    JS_NewArrayObject(&array.value, count);
    QKObjectBase* store = JS_ArrayElementStore(array.value.object);
    PropertyIterator names(object, mask);
    ScopedRValue name;
    for (uint32_t i = 0; names.Next(&name.value); ++i) {
        JS_ArrayStoreSetWithAttributes(store, i, &name.value, JS_ATTR_ALL);
    }
    RValue_CopyAssign(result, &array.value);
}

JS_NATIVE(ObjectGetOwnPropertyNames) {
    (void)self, (void)other;
    if (QKObjectBase* object = ObjectArgument(argc, args, 0)) OwnNames(result, object, 0);
}

JS_NATIVE(ObjectKeys) {
    (void)self, (void)other;
    if (QKObjectBase* object = ObjectArgument(argc, args, 0)) OwnNames(result, object, 1);
}

// Defines every own enumerable property of properties on object; all descriptors are checked
// before the first is defined. False after raising the TypeError.
bool DefineProperties(QKObjectBase* object, const RValue* properties) {
    RValue propertiesObject;
    if (JS_ToObjectStrict(&propertiesObject, properties) != JS_STATUS_OK) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    // The list releases its names and descriptors on every way out, an error passing included.
    struct ReleasedList : PropertyList {
        ~ReleasedList() { Clear(1); }
    } list;
    {
        PropertyIterator names(propertiesObject.object, 1);
        ScopedRValue name;
        while (names.Next(&name.value)) {
            ScopedRValue value;
            JS_GetPropertyValue(propertiesObject.object, &value.value, RValue_GetCStringOrEmpty(&name.value));
            if (RValue_KindOf(&value.value) == KIND_UNSET) continue;
            RValue descriptor;
            if (JS_ToPropertyDescriptor(&descriptor, &value.value) != JS_STATUS_OK) {
                JS_ThrowTypeError("NoMessage");
                return false;
            }
            list.Add(&name.value, &descriptor);
        }
    }
    for (PropertyListNode* node = list.head; node != nullptr; node = node->next) {
        if (JS_DefineOwnProperty(object, &node->name, &node->descriptor, true) == JS_DEFINE_THROW) {
            JS_ThrowTypeError("NoMessage");
            return false;
        }
    }
    return true;
}

JS_NATIVE(ObjectCreate) {
    (void)self, (void)other;
    const RValue* prototype = Argument(argc, args, 0);
    if (RValue_KindOf(prototype) != KIND_NULL && JS_ObjectOf(prototype) == nullptr) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    QKObjectBase* object = JS_NewPlainObject();
    JS_SetPrototype(object, JS_ObjectOf(prototype));
    SetObject(result, object);
    if (argc > 1) DefineProperties(object, &args[1]);
}

JS_NATIVE(ObjectDefineProperty) {
    (void)self, (void)other;
    QKObjectBase* object = ObjectArgument(argc, args, 0);
    if (object == nullptr) return;
    ScopedRValue name;
    if (NameOf(Argument(argc, args, 1), &name.value, "NoMessage") != JS_STATUS_OK) return;
    RValue descriptor;
    if (JS_ToPropertyDescriptor(&descriptor, Argument(argc, args, 2)) != JS_STATUS_OK) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    if (JS_DefineOwnProperty(object, RValue_GetCStringOrEmpty(&name.value), &descriptor, true) == JS_DEFINE_THROW) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    SetObject(result, object);
}

JS_NATIVE(ObjectDefineProperties) {
    (void)self, (void)other;
    QKObjectBase* object = ObjectArgument(argc, args, 0);
    if (object == nullptr) return;
    if (DefineProperties(object, Argument(argc, args, 1))) SetObject(result, object);
}

// Clears attribute bits of every own property, then the extensible flag (seal, freeze).
void RestrictProperties(RValue* result, int32_t argc, RValue* args, uint32_t clearedBits) {
    QKObjectBase* object = ObjectArgument(argc, args, 0);
    if (object == nullptr) return;
    PropertyIterator names(object, 0);
    ScopedRValue name;
    while (names.Next(&name.value)) {
        RValue cell;
        JS_GetOwnProperty(object, &cell, RValue_GetCStringOrEmpty(&name.value));
        cell.flags &= ~clearedBits;
        if (JS_DefineOwnProperty(object, RValue_GetCStringOrEmpty(&name.value), &cell, true) == JS_DEFINE_THROW) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
    }
    object->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    SetObject(result, object);
}

JS_NATIVE(ObjectSeal) {
    (void)self, (void)other;
    RestrictProperties(result, argc, args, RVALUE_FLAG_CONFIGURABLE);
}

JS_NATIVE(ObjectFreeze) {
    (void)self, (void)other;
    RestrictProperties(result, argc, args, RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
}

JS_NATIVE(ObjectPreventExtensions) {
    (void)self, (void)other;
    QKObjectBase* object = ObjectArgument(argc, args, 0);
    if (object == nullptr) return;
    object->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    SetObject(result, object);
}

// isSealed and isFrozen: only the own enumerable properties are examined.
bool HasNoLooseProperty(QKObjectBase* object, bool frozen) {
    PropertyIterator names(object, 1);
    ScopedRValue name;
    while (names.Next(&name.value)) {
        RValue cell;
        JS_GetOwnProperty(object, &cell, RValue_GetCStringOrEmpty(&name.value));
        if ((cell.flags & RVALUE_FLAG_CONFIGURABLE) != 0) return false;
        if (frozen && !JS_IsAccessorDescriptor(&cell) && (cell.flags & RVALUE_FLAG_WRITABLE) != 0) {
            return false;
        }
    }
    return !object->IsExtensible();
}

JS_NATIVE(ObjectIsSealed) {
    (void)self, (void)other;
    if (QKObjectBase* object = ObjectArgument(argc, args, 0)) {
        RValue_SetBool(result, HasNoLooseProperty(object, false));
    }
}

JS_NATIVE(ObjectIsFrozen) {
    (void)self, (void)other;
    if (QKObjectBase* object = ObjectArgument(argc, args, 0)) {
        RValue_SetBool(result, HasNoLooseProperty(object, true));
    }
}

JS_NATIVE(ObjectIsExtensible) {
    (void)self, (void)other;
    if (QKObjectBase* object = ObjectArgument(argc, args, 0))
        RValue_SetBool(result, object->IsExtensible());
}

// ---- Object.prototype ------------------------------------------------------------------------

JS_NATIVE(ObjectToString) {
    (void)other, (void)argc, (void)args;
    const std::string text = std::string("[object ") + JS_ClassNameOf(Self_AsObject(self)) + "]";
    RValue_SetString(result, text.c_str());
}

JS_NATIVE(ObjectToLocaleString) {
    (void)other, (void)argc, (void)args;
    QKObjectBase* object = Self_AsObject(self);
    RValue method;
    RValue_SetUnset(&method);
    if (object != nullptr) JS_GetProperty(object, &method, "toString");
    if (!JS_IsCallable(&method)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_CallFunctionObject(object, object, result, static_cast<CScriptRef*>(method.object), 0,
                          nullptr);
}

JS_NATIVE(ObjectValueOf) {
    (void)other, (void)argc, (void)args;
    SetObject(result, Self_AsObject(self));
}

// The own property of this named by argument 0 (through the get-own hook chain); unset when
// absent. False when the name did not convert (the error is raised).
bool OwnPropertyOfThis(CInstance* self, int32_t argc, RValue* args, RValue* cell) {
    RValue_SetUnset(cell);
    ScopedRValue name;
    if (NameOf(Argument(argc, args, 0), &name.value, "NoMessage") != JS_STATUS_OK) return false;
    if (QKObjectBase* object = Self_AsObject(self)) {
        JS_GetOwnProperty(object, cell, RValue_GetCStringOrEmpty(&name.value));
    }
    return true;
}

JS_NATIVE(ObjectHasOwnProperty) {
    (void)other;
    RValue cell;
    if (!OwnPropertyOfThis(self, argc, args, &cell)) return;
    RValue_SetBool(result, RValue_KindOf(&cell) != KIND_UNSET);
}

JS_NATIVE(ObjectIsPrototypeOf) {
    (void)other;
    const QKObjectBase* object = Self_AsObject(self);
    bool found = false;
    if (QKObjectBase* value = JS_ObjectOf(Argument(argc, args, 0))) {
        for (const QKObjectBase* p = value->m_prototype; p != nullptr && !found;
             p = p->m_prototype) {
            found = p == object;
        }
    }
    RValue_SetBool(result, found);
}

JS_NATIVE(ObjectPropertyIsEnumerable) {
    (void)other;
    RValue cell;
    if (!OwnPropertyOfThis(self, argc, args, &cell)) return;
    const uint32_t kind = RValue_KindOf(&cell);
    const bool enumerable =
        kind != KIND_UNSET && kind != KIND_UNDEFINED && (cell.flags & RVALUE_FLAG_ENUMERABLE) != 0;
    RValue_SetReal(result, enumerable ? 1 : 0);
}

#undef JS_NATIVE

}  // namespace

void JS_ObjectCall(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    if (argc > 0 && args[0].kind != KIND_UNDEFINED && args[0].kind != KIND_NULL) {
        if (JS_ToObjectForCall(result, self, other, argc, args) == JS_STATUS_FAILED) {
            JS_ThrowTypeError("NoMessage");
        }
        return;
    }
    SetObject(result, JS_NewPlainObject());
}

void JS_ObjectConstruct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue* value = Argument(argc, args, 0);
    switch (argc > 0 ? RValue_KindOf(value) : KIND_UNDEFINED) {
        case KIND_NUMBER:
        case KIND_STRING:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL:
            if (F_JS_ToObject(result, value) == JS_STATUS_FAILED) {
                JS_ThrowTypeError("Could not convert argument to new Object");
            }
            return;
        case KIND_OBJECT:
            RValue_CopyAssign(result, value);
            return;
        default:
            SetObject(result, JS_NewPlainObject());
            return;
    }
}

void JS_SetupObject() {
    QKObjectBase* prototype = JS_NewPlainObject();
    prototype->m_className = "[[Object]]";
    JS_SetPrototype(prototype, nullptr);

    CScriptRef* constructor = JS_NewConstructor(JS_ObjectCall, nullptr, 0);
    RValue_Free(&g_JSObjectConstructor);
    g_JSObjectConstructor = JS_ObjectValue(constructor);

    prototype->AddObject("constructor", constructor, JS_ATTR_METHOD);
    static const struct {
        const char* name;
        QKBuiltinRoutine routine;
    } kMethods[] = {
        {"toString", ObjectToString},
        {"toLocaleString", ObjectToLocaleString},
        {"valueOf", ObjectValueOf},
        {"hasOwnProperty", ObjectHasOwnProperty},
        {"isPrototypeOf", ObjectIsPrototypeOf},
        {"propertyIsEnumerable", ObjectPropertyIsEnumerable},
    };
    for (const auto& method : kMethods) {
        JS_AddNativeMethod(prototype, method.name, method.routine, 0, JS_ATTR_METHOD);
    }

    JS_SetStandardHooks(prototype);
    g_JSObjectPrototype = prototype;
    if (g_JSFunctionPrototype != nullptr) JS_SetPrototype(g_JSFunctionPrototype, prototype);

    constructor->AddInt("length", 1, 0);
    static const struct {
        const char* name;
        QKBuiltinRoutine routine;
        int32_t length;
    } kFunctions[] = {
        {"getPrototypeOf", ObjectGetPrototypeOf, 1},
        {"getOwnPropertyDescriptor", ObjectGetOwnPropertyDescriptor, 2},
        {"getOwnPropertyNames", ObjectGetOwnPropertyNames, 1},
        {"create", ObjectCreate, 2},
        {"defineProperty", ObjectDefineProperty, 3},
        {"defineProperties", ObjectDefineProperties, 2},
        {"seal", ObjectSeal, 1},
        {"freeze", ObjectFreeze, 1},
        {"preventExtensions", ObjectPreventExtensions, 1},
        {"isSealed", ObjectIsSealed, 1},
        {"isFrozen", ObjectIsFrozen, 1},
        {"isExtensible", ObjectIsExtensible, 1},
        {"keys", ObjectKeys, 1},
    };
    for (const auto& function : kFunctions) {
        JS_AddNativeMethod(constructor, function.name, function.routine, function.length,
                           JS_ATTR_METHOD);
    }

    constructor->m_construct = JS_ObjectConstruct;
    JS_SetPrototypeSlot(constructor, prototype, JS_ATTR_METHOD);
    JS_GlobalObject()->AddObject("Object", constructor, 0);
}

void JS_Object_ReleaseGlobals() {
    RValue_InitUndefined(&g_JSObjectConstructor);
}
