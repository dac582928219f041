// The exception state, the throw and the dispatch of an exception without a handler.
#include "Files/ScriptObjects/JS_Exception.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"

JSExceptionState g_JSException = {{{0.0}, 0, KIND_UNSET}, false, false, nullptr};
ExceptionHandlerSearch g_ExceptionHandlerSearch = nullptr;

void Exception_SetCurrent(const RValue* value) {
    RValue copy;
    copy.kind = value->kind;
    copy.flags = value->flags;
    RValue_CopyRef(&copy, value);
    RValue_Free(&g_JSException.current);
    g_JSException.current = copy;
    g_JSException.thrown = true;
    Exception_Dispatch();
}

void Exception_Dispatch() {
    if (g_ExceptionHandlerSearch != nullptr && g_ExceptionHandlerSearch()) {
        g_JSException.pending = true;
        return;
    }
    g_JSException.pending = false;

    ScopedRValue text;
    if (F_JS_ToString(&text.value, &g_JSException.current) != JS_STATUS_OK) return;
    const char* exceptionText = RValue_GetCString(&text.value);
    if (exceptionText == nullptr) return;

    const char* callstack = "NO CALLSTACK";
    if (QKObjectBase* object = JS_ObjectOf(&g_JSException.current)) {
        RValue own;
        JS_GetOwnProperty(object, &own, "callstack");
        if (const char* ownText = RValue_GetCString(&own)) callstack = ownText;
    }
    Code_Error("Unable to find a handler for exception %s\n%s\n", exceptionText, callstack);
}

void Exception_Reset() {
    RValue_Free(&g_JSException.current);
    RValue_SetUnset(&g_JSException.current);
    g_JSException.thrown = false;
    g_JSException.pending = false;
    g_JSException.catchingContext = nullptr;
}
