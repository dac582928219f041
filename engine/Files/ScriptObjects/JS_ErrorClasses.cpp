// The seven error classes: prototypes, constructors and Error.prototype.toString.
#include <string>

#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Error.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* g_JSErrorPrototype = nullptr;
QKObjectBase* g_JSEvalErrorPrototype = nullptr;
QKObjectBase* g_JSRangeErrorPrototype = nullptr;
QKObjectBase* g_JSReferenceErrorPrototype = nullptr;
QKObjectBase* g_JSSyntaxErrorPrototype = nullptr;
QKObjectBase* g_JSTypeErrorPrototype = nullptr;
QKObjectBase* g_JSURIErrorPrototype = nullptr;

namespace {

// One constructor routine per class: called or constructed, each makes an error object.
#define JS_ERROR_CONSTRUCTOR(className)                                                \
    void Construct##className(RValue* result, CInstance*, CInstance*, int32_t argc,    \
                              RValue* args) {                                          \
        JS_NewErrorObject(#className, g_JS##className##Prototype, result, argc, args); \
    }

JS_ERROR_CONSTRUCTOR(Error)
JS_ERROR_CONSTRUCTOR(EvalError)
JS_ERROR_CONSTRUCTOR(RangeError)
JS_ERROR_CONSTRUCTOR(ReferenceError)
JS_ERROR_CONSTRUCTOR(SyntaxError)
JS_ERROR_CONSTRUCTOR(TypeError)
JS_ERROR_CONSTRUCTOR(URIError)

#undef JS_ERROR_CONSTRUCTOR

// The text of a member read with its getter; false when a script exception is pending.
bool MemberText(QKObjectBase* object, const char* name, std::string* text) {
    ScopedRValue member;
    JS_GetPropertyValue(object, &member.value, name);
    ScopedRValue converted;
    if (F_JS_ToString(&converted.value, &member.value) == JS_STATUS_EXCEPTION) return false;
    const char* chars = RValue_GetCString(&converted.value);
    *text = chars != nullptr ? chars : "";
    return true;
}

}  // namespace

void JS_ErrorToString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    if (!JS_HasClass(self, "Error")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    QKObjectBase* error = Self_AsObject(self);
    std::string name;
    std::string message;
    if (!MemberText(error, "name", &name) || !MemberText(error, "message", &message)) return;
    std::string text;
    if (name.empty()) {
        text = message;
    } else if (message.empty()) {
        text = name;
    } else {
        text = name + ": " + message;
    }
    RValue_SetString(result, text.c_str());
}

CScriptRef* JS_MakeErrorClass(const char* className, QKBuiltinRoutine classRoutine,
                              QKObjectBase** prototypeStore, QKObjectBase* parentPrototype) {
    QKObjectBase* prototype = JS_NewPlainObject();
    *prototypeStore = prototype;
    prototype->m_className = "[[Error]]";
    JS_SetPrototype(prototype, parentPrototype);
    prototype->m_flags |= OBJECT_FLAG_EXTENSIBLE;

    prototype->AddString("name", className, JS_ATTR_METHOD);
    prototype->AddString("message", "", JS_ATTR_METHOD);
    JS_AddNativeMethod(prototype, "toString", JS_ErrorToString, 0, JS_ATTR_METHOD);

    CScriptRef* constructor = JS_NewConstructor(classRoutine, classRoutine, 0);
    prototype->AddObject("constructor", constructor, 0);
    JS_SetPrototypeSlot(constructor, prototype, JS_ATTR_METHOD);
    return constructor;
}

void JS_SetupErrorClasses() {
    const struct {
        const char* name;
        QKBuiltinRoutine routine;
        QKObjectBase** prototype;
    } classes[] = {
        {"Error", ConstructError, &g_JSErrorPrototype},
        {"EvalError", ConstructEvalError, &g_JSEvalErrorPrototype},
        {"RangeError", ConstructRangeError, &g_JSRangeErrorPrototype},
        {"ReferenceError", ConstructReferenceError, &g_JSReferenceErrorPrototype},
        {"SyntaxError", ConstructSyntaxError, &g_JSSyntaxErrorPrototype},
        {"TypeError", ConstructTypeError, &g_JSTypeErrorPrototype},
        {"URIError", ConstructURIError, &g_JSURIErrorPrototype},
    };
    CScriptRef* constructors[7];
    for (int32_t i = 0; i < 7; ++i) {
        // Error inherits from Object.prototype, the six others from Error.prototype.
        QKObjectBase* parent = i == 0 ? g_JSObjectPrototype : g_JSErrorPrototype;
        constructors[i] =
            JS_MakeErrorClass(classes[i].name, classes[i].routine, classes[i].prototype, parent);
    }
    QKObjectBase* global = JS_GlobalObject();
    for (int32_t i = 0; i < 7; ++i) global->AddObject(classes[i].name, constructors[i], 0);
}

void JS_Error_ReleaseGlobals() {
    for (QKObjectBase** prototype :
         {&g_JSErrorPrototype, &g_JSEvalErrorPrototype, &g_JSRangeErrorPrototype,
          &g_JSReferenceErrorPrototype, &g_JSSyntaxErrorPrototype, &g_JSTypeErrorPrototype,
          &g_JSURIErrorPrototype}) {
        *prototype = nullptr;
    }
}
