// Raising TypeError, ReferenceError, RangeError and SyntaxError from native code.
#include "Files/ScriptObjects/JS_Throw.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_Runtime.h"

JSErrorObjectBuilder g_JSErrorObjectBuilder = nullptr;

namespace {

void ThrowError(const char* className, const char* message) {
    ScopedRValue error;
    if (g_JSErrorObjectBuilder != nullptr) {
        g_JSErrorObjectBuilder(&error.value, className, message);
    } else {
        RValue_InitString(&error.value, message);
    }
    Exception_SetCurrent(&error.value);
}

}  // namespace

void JS_ThrowTypeError(const char* message) {
    if (!JS_IsScriptObjectMode()) {
        Code_Error("%s", message);
        return;
    }
    ThrowError("TypeError", message);
}

void JS_ThrowReferenceError(const char* message) { ThrowError("ReferenceError", message); }
void JS_ThrowRangeError(const char* message) { ThrowError("RangeError", message); }
void JS_ThrowSyntaxError(const char* message) { ThrowError("SyntaxError", message); }
