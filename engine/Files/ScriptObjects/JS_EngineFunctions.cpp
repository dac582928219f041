// The global values and functions, and the engine-functions object.
#include "Files/ScriptObjects/JS_EngineFunctions.h"

#include <bit>
#include <cstring>
#include <limits>

#include "Files/Code/Code_Constants.h"
#include "Files/Code/Code_Function.h"
#include "Files/ScriptObjects/JS_Accessor.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Parse.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* g_JSEngineFunctions = nullptr;

namespace {

// The builtin variables the engine-functions object exposes.
// clang-format off
const char* const kGlobalBuiltinVariables[] = {
    "application_surface", "argument", "argument0", "argument1", "argument10", "argument11",
    "argument12", "argument13", "argument14", "argument15", "argument2", "argument3",
    "argument4", "argument5", "argument6", "argument7", "argument8", "argument9",
    "argument_count", "argument_relative", "async_load", "background_alpha",
    "background_blend", "background_color", "background_colour", "background_foreground",
    "background_height", "background_hspeed", "background_htiled", "background_index",
    "background_showcolor", "background_showcolour", "background_visible", "background_vspeed",
    "background_vtiled", "background_width", "background_x", "background_xscale",
    "background_y", "background_yscale", "browser_height", "browser_width", "caption_health",
    "caption_lives", "caption_score", "current_day", "current_hour", "current_minute",
    "current_month", "current_second", "current_time", "current_weekday", "current_year",
    "cursor_sprite", "debug_mode", "delta_time", "display_aa", "error_last", "error_occurred",
    "event_action", "event_number", "event_object", "event_type", "fps", "fps_real",
    "game_display_name", "game_id", "game_project_name", "game_save_id", "tessel_version",
    "health", "iap_data", "instance_count", "instance_id", "keyboard_key", "keyboard_lastchar",
    "keyboard_lastkey", "keyboard_string", "lives", "mouse_button", "mouse_lastbutton",
    "mouse_x", "mouse_y", "os_browser", "os_device", "os_type", "os_version",
    "pointer_invalid", "pointer_null", "program_directory", "room", "room_caption",
    "room_first", "room_height", "room_last", "room_persistent", "room_speed", "room_width",
    "score", "secure_mode", "show_health", "show_lives", "show_score", "temp_directory",
    "transition_color", "transition_kind", "transition_steps", "undefined", "view_angle",
    "view_current", "view_enabled", "view_hborder", "view_hport", "view_hspeed", "view_hview",
    "view_object", "view_surface_id", "view_camera", "view_vborder", "view_visible",
    "view_vspeed", "view_wport", "view_wview", "view_xport", "view_xview", "view_yport",
    "view_yview",
};
// clang-format on

// The URI functions are left out of the runtime: they share the unimplemented routine.
const char* const kUriFunctions[] = {"decodeURI", "decodeURIComponent", "encodeURI",
                                     "encodeURIComponent"};

void AddGlobalValues(QKObjectBase* global) {
    global->AddRValue("undefined", &g_UndefinedValue, 0);
    global->AddReal("NaN", JS_NaN(), 0);
    global->AddReal("Infinity", std::numeric_limits<double>::infinity(), 0);

    JS_AddNativeMethod(global, "isNaN", JS_isNaN, 0, JS_ATTR_METHOD);
    JS_AddNativeMethod(global, "isFinite", JS_isFinite, 0, JS_ATTR_METHOD);
    JS_AddNativeMethod(global, "parseInt", JS_parseInt, 0, JS_ATTR_METHOD);
    JS_AddNativeMethod(global, "parseFloat", JS_parseFloat, 0, JS_ATTR_METHOD);
    JS_AddNativeMethods(global, kUriFunctions, 4, JS_Unimplemented, JS_ATTR_METHOD);
}

// Every builtin function, in table order, as a function object of its registered argument
// count (-1 for any number).
void AddBuiltinFunctions(QKObjectBase* engineFunctions) {
    const int32_t count = Function_Count();
    for (int32_t i = 0; i < count; ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        if (!Function_GetEntry(i, &entry, &routine, &argCount) || entry == nullptr) continue;
        JS_AddNativeMethod(engineFunctions, entry->name, routine, argCount, RVALUE_FLAG_ENUMERABLE);
    }
}

// Every constant of the table but `global`, first to last, so a later constant of a name
// replaces an earlier one. The set-up runs before the extension and option constants exist.
void AddConstants(QKObjectBase* engineFunctions) {
    const int32_t count = Code_Constant_Count();
    for (int32_t i = 0; i < count; ++i) {
        const char* name = Code_Constant_NameAt(i);
        const RValue* value = Code_Constant_ValueAt(i);
        if (name == nullptr || value == nullptr || std::strcmp(name, "global") == 0) continue;
        engineFunctions->AddRValue(name, value, RVALUE_FLAG_ENUMERABLE);
    }
}

void AddGlobalBuiltinVariables(QKObjectBase* engineFunctions) {
    for (int32_t i = 0; i < g_BuiltinVariableCount; ++i) {
        const BuiltinVariable& variable = g_BuiltinVariables[i];
        if (variable.name == nullptr || !JS_IsGlobalBuiltinVar(variable.name)) continue;
        engineFunctions->AddObject(variable.name,
                                   JS_NewBuiltinVarAccessor(variable.getter, variable.setter),
                                   RVALUE_FLAG_ENUMERABLE);
    }
}

}  // namespace

bool JS_IsGlobalBuiltinVar(const char* name) {
    if (name == nullptr) return false;
    for (const char* entry : kGlobalBuiltinVariables) {
        if (std::strcmp(entry, name) == 0) return true;
    }
    return false;
}

void JS_SetupGlobals() {
    QKObjectBase* global = JS_GlobalObject();
    AddGlobalValues(global);

    // The global object becomes a script object. Object.prototype is made in the next step of
    // the set-up and nothing sets it here later, so the global object keeps no prototype.
    JS_SetPrototype(global, g_JSObjectPrototype);
    global->m_className = "Object";
    global->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_SetStandardHooks(global);

    QKObjectBase* engineFunctions = JS_NewPlainObject();
    g_JSEngineFunctions = engineFunctions;
    AddBuiltinFunctions(engineFunctions);
    AddConstants(engineFunctions);
    AddGlobalBuiltinVariables(engineFunctions);

    global->AddObject("ts", engineFunctions, RVALUE_FLAG_ENUMERABLE);
    global->AddObject("global", global, RVALUE_FLAG_ENUMERABLE);

    // The outer-scope link (the field a pooled object uses as its second pool link): a name
    // lookup that runs off the global scope ends in the engine-functions object.
    global->m_poolPrevious = engineFunctions;
    engineFunctions->m_poolPrevious = nullptr;
}

void JS_EngineFunctions_ReleaseGlobals() {
    g_JSEngineFunctions = nullptr;
}
