// The runtime's globals and its installation into the engine.
#include "Files/ScriptObjects/JS_Runtime.h"

#include "Files/IO/IO_GameData.h"
#include "Files/ScriptObjects/JS_CompilerSupport.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* g_JSObjectPrototype = nullptr;
QKObjectBase* g_JSFunctionPrototype = nullptr;

bool JS_IsScriptObjectMode() { return g_GameData.header.newerRuntime; }

void JS_Runtime_InstallHooks() {
    g_DefaultPropertyHooks.getOwnProperty = JS_DefaultGetOwnProperty;
    g_DefaultPropertyHooks.deleteProperty = JS_DefaultDeleteProperty;
    g_DefaultPropertyHooks.defineOwnProperty = JS_DefaultDefineOwnProperty;
    g_JSObjectToNumber = JS_ObjectToNumber;
}

void JS_Runtime_Install() {
    JS_Runtime_InstallHooks();
    JS_CompilerSupport_RegisterBuiltins();
    JS_Global_Install();
}

void JS_Runtime_ReleaseGlobals() {
    g_JSObjectPrototype = nullptr;
    g_JSFunctionPrototype = nullptr;
    JS_Global_ReleaseGlobals();
    // The exception of a finished run must not outlive the objects it refers to.
    Exception_Reset();
}
