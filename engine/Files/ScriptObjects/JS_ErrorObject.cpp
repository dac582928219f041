// Error objects: the builder behind the error constructors and the native throw helpers.
#include <cstring>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Error.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Platform/QKObjectBase.h"

namespace {

struct ErrorClass {
    const char* name;
    QKObjectBase* const* prototype;
};

const ErrorClass kErrorClasses[] = {
    {"Error", &g_JSErrorPrototype},
    {"EvalError", &g_JSEvalErrorPrototype},
    {"RangeError", &g_JSRangeErrorPrototype},
    {"ReferenceError", &g_JSReferenceErrorPrototype},
    {"SyntaxError", &g_JSSyntaxErrorPrototype},
    {"TypeError", &g_JSTypeErrorPrototype},
    {"URIError", &g_JSURIErrorPrototype},
};

// The class entry of a name; the Error class for a name the runtime does not know.
const ErrorClass& ClassNamed(const char* name) {
    for (const ErrorClass& errorClass : kErrorClasses) {
        if (std::strcmp(errorClass.name, name) == 0) return errorClass;
    }
    return kErrorClasses[0];
}

}  // namespace

void JS_NewErrorObject(const char* className, QKObjectBase* classPrototype, RValue* out,
                       int32_t argc, RValue* args) {
    QKObjectBase* error = JS_NewPlainObject();
    error->m_className = "Error";
    JS_SetPrototype(error, classPrototype);
    error->AddString("message", argc > 0 ? QKGetString(args, 0) : "", 0);
    error->AddString("name", className, 0);
    error->AddString("callstack", Debug_GetCallstackText(), 0);

    // The prototype slot that construction reads: a plain struct whose "constructor" is the
    // error object itself.
    QKObjectBase* prototypeSlot = JS_NewPlainObject();
    prototypeSlot->AddObject("constructor", error, JS_ATTR_METHOD);
    RValue* slot = JS_VariableCell(error, JS_SLOT_PROTOTYPE);
    RValue_Free(slot);
    *slot = JS_ObjectValue(prototypeSlot);
    slot->flags = JS_ATTR_METHOD;
    GC_WriteBarrier(error, prototypeSlot);

    const RValue value = JS_ObjectValue(error);
    RValue_CopyAssign(out, &value);
}

void JS_BuildThrownError(RValue* out, const char* className, const char* message) {
    const ErrorClass& errorClass = ClassNamed(className);
    ScopedRValue text;
    RValue_SetString(&text.value, message != nullptr ? message : "");
    JS_NewErrorObject(errorClass.name, *errorClass.prototype, out, 1, &text.value);
}
