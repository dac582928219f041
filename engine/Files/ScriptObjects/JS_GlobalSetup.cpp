// The runtime's set-up order, its installation into the loader, and the shared set-up helpers.
#include "Files/ScriptObjects/JS_GlobalSetup.h"

#include <cstring>

#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Date.h"
#include "Files/ScriptObjects/JS_EngineFunctions.h"
#include "Files/ScriptObjects/JS_Error.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_Math.h"
#include "Files/ScriptObjects/JS_FunctionPrototype.h"
#include "Files/ScriptObjects/JS_GlobalBoolean.h"
#include "Files/ScriptObjects/JS_GlobalObject.h"
#include "Files/ScriptObjects/JS_GlobalResource.h"
#include "Files/ScriptObjects/JS_JSON.h"
#include "Files/ScriptObjects/JS_Number.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_RegExp.h"
#include "Files/ScriptObjects/JS_String.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

// Function.prototype with its members and the Function constructor, the first step of the
// set-up.
void SetupFunctionClass() {
    CScriptRef* prototype = JS_NewNativeFunction(JS_EmptyNative, 0, false);
    prototype->m_className = "[[Function]]";
    JS_SetPrototype(prototype, g_JSFunctionPrototype);
    g_JSFunctionPrototype = prototype;

    JS_AddNativeMethod(prototype, "toString", JS_Function_toString, 0, JS_ATTR_METHOD);
    JS_AddNativeMethod(prototype, "apply", JS_Function_apply, 1, JS_ATTR_METHOD);
    JS_AddNativeMethod(prototype, "call", JS_Function_call, 1, JS_ATTR_METHOD);
    JS_AddNativeMethod(prototype, "bind", JS_Function_bind, 1, JS_ATTR_METHOD);

    CScriptRef* constructor = JS_NewConstructor(JS_EmptyNative, JS_EmptyNative, 0);
    JS_InstallConstructor(prototype, constructor, JS_ATTR_METHOD, "Function");
}

}  // namespace

void JS_Global_InstallLoadHooks() {
    GameDataHooks hooks = GameData_Hooks();
    hooks.prepareScriptObjectTables = JS_SetupRuntime;
    hooks.initScriptObjectBuiltins = JS_SetupResourceObject;
    GameData_SetHooks(hooks);
}

void JS_Global_Install() {
    g_JSErrorObjectBuilder = JS_BuildThrownError;
    g_JSPrimitiveObjectBuilders.number = JS_NewNumberObject;
    g_JSPrimitiveObjectBuilders.boolean = JS_NewBooleanObject;
    g_JSPrimitiveObjectBuilders.string = JS_NewStringObject;
    g_JSArrayPutByName = JS_ArrayPutByName;
    Function_Replace("@@NewArray@@", JS_NewArrayLiteral);
}

void JS_SetupRuntime() {
    if (JS_GlobalObject() == nullptr) return;
    SetupFunctionClass();
    JS_SetupGlobals();
    JS_SetupObject();
    JS_SetupArray();
    JS_SetupString();
    JS_SetupMath();
    JS_SetupBoolean();
    JS_SetupErrorClasses();
    JS_SetupNumber();
    JS_SetupDate();
    JS_SetupRegExp();
    JS_SetupJSON();
}

void JS_Global_ReleaseGlobals() {
    JS_Object_ReleaseGlobals();
    JS_Boolean_ReleaseGlobals();
    JS_Array_ReleaseGlobals();
    JS_Error_ReleaseGlobals();
    JS_Number_ReleaseGlobals();
    JS_Date_ReleaseGlobals();
    JS_RegExp_ReleaseGlobals();
    JS_String_ReleaseGlobals();
    JS_EngineFunctions_ReleaseGlobals();
}

QKObjectBase* JS_GlobalObject() {
    return GC_GlobalObject();
}

CScriptRef* JS_AddNativeMethod(QKObjectBase* object, const char* name, QKBuiltinRoutine routine,
                               int32_t length, uint32_t attributes) {
    CScriptRef* function = JS_NewNativeFunction(routine, length, false);
    object->AddObject(name, function, attributes);
    return function;
}

void JS_AddNativeMethods(QKObjectBase* object, const char* const* names, int32_t count,
                         QKBuiltinRoutine routine, uint32_t attributes) {
    for (int32_t i = 0; i < count; ++i)
        JS_AddNativeMethod(object, names[i], routine, 0, attributes);
}

void JS_SetPrototypeSlot(QKObjectBase* function, QKObjectBase* prototype, uint32_t attributes) {
    RValue* slot = JS_VariableCell(function, JS_SLOT_PROTOTYPE);
    RValue_Free(slot);
    *slot = JS_ObjectValue(prototype);
    slot->flags = attributes;
    GC_WriteBarrier(function, prototype);
}

void JS_InstallConstructor(QKObjectBase* prototype, CScriptRef* constructor,
                           uint32_t prototypeSlotAttributes, const char* globalName) {
    prototype->AddObject("constructor", constructor, 0);
    JS_SetPrototypeSlot(constructor, prototype, prototypeSlotAttributes);
    JS_GlobalObject()->AddObject(globalName, constructor, 0);
}

CScriptRef* JS_NewConstructor(QKBuiltinRoutine routine, QKBuiltinRoutine construct,
                              int32_t length) {
    CScriptRef* function = JS_NewNativeFunction(routine, length, false);
    function->m_construct = construct;
    return function;
}

void JS_Unimplemented(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    JS_ThrowReferenceError("unimplemented function");
}

const char* JS_ClassNameOf(const QKObjectBase* object) {
    return object != nullptr && object->m_className != nullptr ? object->m_className : "";
}

bool JS_HasClass(CInstance* self, const char* className) {
    return std::strcmp(JS_ClassNameOf(Self_AsObject(self)), className) == 0;
}
