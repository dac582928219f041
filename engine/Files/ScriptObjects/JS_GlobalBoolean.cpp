// Boolean objects: the constructor, Boolean.prototype and its two methods.
#include "Files/ScriptObjects/JS_GlobalBoolean.h"

#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* g_JSBooleanPrototype = nullptr;

namespace {

constexpr char kBooleanPrimitiveName[] = "[[PrimitiveValue]]";

// This object's own "[[PrimitiveValue]]", or null when it has none (nothing is created).
const RValue* BooleanPrimitiveOf(CInstance* self) {
    QKObjectBase* object = Self_AsObject(self);
    const int32_t id = Variable_FindInstanceName(kBooleanPrimitiveName);
    const RValue* cell = object != nullptr && id >= 0 ? JS_FindVariableCell(object, id) : nullptr;
    return cell != nullptr && RValue_KindOf(cell) != KIND_UNSET ? cell : nullptr;
}

// Boolean(x): the truth value of argument 0, false without one.
void BooleanCall(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetBool(result, argc > 0 && JS_ToBoolean(&args[0]));
}

void BooleanConstruct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    JS_NewBooleanObject(result, argc > 0 && JS_ToBoolean(&args[0]));
}

void BooleanToString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    if (!JS_HasClass(self, "Boolean")) {
        JS_ThrowTypeError("Boolean.toString : object is not a Boolean");
        return;
    }
    const RValue* value = BooleanPrimitiveOf(self);
    if (value == nullptr) {
        RValue_SetString(result, "unknown-bool");
        return;
    }
    RValue_SetString(result, value->real != 0.0 ? "true" : "false");
}

void BooleanValueOf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    if (!JS_HasClass(self, "Boolean")) {
        JS_ThrowTypeError("Boolean.valueOf : object is not a Boolean");
        return;
    }
    const RValue* value = BooleanPrimitiveOf(self);
    if (value == nullptr) return;
    RValue_SetBool(result, value->i64 != 0);
}

}  // namespace

void JS_NewBooleanObject(RValue* out, bool value) {
    QKObjectBase* object = JS_NewPlainObject();
    JS_SetPrototype(object, g_JSBooleanPrototype);
    object->m_className = "Boolean";
    object->AddBool(kBooleanPrimitiveName, value, 0);
    const RValue result = JS_ObjectValue(object);
    RValue_CopyAssign(out, &result);
}

void JS_SetupBoolean() {
    QKObjectBase* prototype = JS_NewPlainObject();
    prototype->m_className = "Boolean";
    prototype->AddBool(kBooleanPrimitiveName, false, 0);
    g_JSBooleanPrototype = prototype;

    JS_AddNativeMethod(prototype, "toString", BooleanToString, 0, 0);
    JS_AddNativeMethod(prototype, "valueOf", BooleanValueOf, 0, 0);
    CScriptRef* constructor = JS_NewConstructor(BooleanCall, BooleanConstruct, 0);
    JS_InstallConstructor(prototype, constructor, JS_ATTR_METHOD, "Boolean");
}

void JS_Boolean_ReleaseGlobals() {
    g_JSBooleanPrototype = nullptr;
}
