// The script-object runtime set up on a global object of its own, as a game in script-object
// mode has it, for the benchmarks of the builtin classes.
#pragma once

#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_GameData.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

class BenchScriptRuntime {
public:
    BenchScriptRuntime() {
        GC_SetEnabled(true);
        g_GameData.header.newerRuntime = true;
        JS_Runtime_InstallHooks();
        m_global = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
        GC_SetGlobalObject(m_global);
        JS_Global_Install();
        JS_SetupRuntime();
    }

    QKObjectBase* Global() const { return m_global; }

    // A property of an object (no reference kept: the runtime's objects are reachable from the
    // global object).
    static RValue Member(QKObjectBase* object, const char* name) {
        RValue out;
        RValue_SetUnset(&out);
        JS_GetPropertyValue(object, &out, name);
        return out;
    }

    // Calls function with this and the arguments into result.
    static void Call(const RValue& function, QKObjectBase* thisObject, RValue* result, int32_t argc,
                     RValue* args) {
        JS_CallFunctionObject(thisObject, thisObject, result, static_cast<CScriptRef*>(function.object),
                              argc, args);
    }

private:
    QKObjectBase* m_global = nullptr;
};
