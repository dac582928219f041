// The facade of game code: scripts and object events written in C++ so that they read like the
// scripts they come from, without touching the runtime's value internals.
//
//   TSL_VAR(turn_timer);
//   TSL_USES_SCRIPT(damage);        (usually in the subsystem's header of scripts)
//   TSL_EVENT(oGrid, Step, 0) {
//       if (self[v::turn_timer] > 0) self[v::turn_timer] -= 1;
//   }
//   TSL_SCRIPT(damage) {
//       Value target = args[0];
//       target[v::hp] -= args[1];
//       return target[v::hp];
//   }
//
// A script's body has self, other, args (its arguments) and frame, and returns its result; an
// event's body has self, other and frame. Each definition registers its code entry under its
// code name ("tsl_Script_damage", "tsl_Object_oGrid_Step_0") and becomes a compiled function
// with the runtime's signature; its frame links the ScriptFrame and sets the copy-on-write owner
// on entry (a script's static struct is fetched when the body first asks for it), and undoes it
// all on every exit.
#pragma once

#include "Files/Code/Code_FacadeCall.h"
#include "Files/Code/Code_FacadeDataStructures.h"
#include "Files/Code/Code_FacadeFrame.h"
#include "Files/Code/Code_FacadeRegistry.h"
#include "Files/Code/Code_FacadeValue.h"
#include "Files/Code/Code_FacadeVars.h"
#include "Files/Code/Code_FacadeWith.h"
#include "Files/Variable/Variable_GlobalArguments.h"

// Declares the compiled function of a script defined in another file (for Method_Create and
// direct references).
#define TSL_DECLARE_SCRIPT(name) \
    RValue* tsl_Script_##name(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** argv)

// A script's definition. Its function slot fn::name must be declared before it, once per
// translation unit: by the subsystem's header of scripts (TSL_USES_SCRIPT) or in the file itself.
#define TSL_SCRIPT(name) TSL_SCRIPT_NAMED(name, #name)

// A script whose name is no usable C++ identifier (a reserved name such as `__mirel`, or a name
// the C library defines as a macro such as `assert`): ident names the C++ side (the slot
// fn::ident, declared with TSL_USES_SCRIPT_NAMED), text is the script's name.
#define TSL_SCRIPT_NAMED(ident, text)                                                                     \
    static ::tsl::Value tsl_ScriptBody_##ident(::tsl::Frame& frame, ::tsl::Self& self, ::tsl::Self& other, \
                                               const ::tsl::Args& args);                                   \
    TSL_DECLARE_SCRIPT(ident);                                                                             \
    RValue* tsl_Script_##ident(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** argv) { \
        RValue_InitUndefined(result);                                                                      \
        ::tsl::Frame frame("tsl_Script_" text, self, other, fn::ident.Id());                              \
        ScriptArgumentsScope arguments(argc, argv);                                                        \
        const ::tsl::Args args(arguments.Count(), arguments.Values());                                     \
        tsl_ScriptBody_##ident(frame, frame.self, frame.other, args).MoveInto(result);                     \
        return result;                                                                                     \
    }                                                                                                      \
    static const ::tsl::CodeRegistration tsl_ScriptRegistration_##ident(                                  \
        "tsl_Script_" text, tsl_Script_##ident, ::tsl::detail::IndexSlotOf(fn::ident), nullptr, -1, 0);    \
    static ::tsl::Value tsl_ScriptBody_##ident([[maybe_unused]] ::tsl::Frame& frame,                      \
                                               [[maybe_unused]] ::tsl::Self& self,                         \
                                               [[maybe_unused]] ::tsl::Self& other,                        \
                                               [[maybe_unused]] const ::tsl::Args& args)

#define TSL_EVENT_NAME(object, word, number) "tsl_Object_" #object "_" #word "_" #number
#define TSL_EVENT(object, word, number)                                                                  \
    static void tsl_EventBody_##object##_##word##_##number(::tsl::Frame& frame, ::tsl::Self& self,      \
                                                            ::tsl::Self& other);                         \
    RValue* tsl_Object_##object##_##word##_##number(CInstance* self, CInstance* other, RValue* result,  \
                                                     int32_t, RValue**);                                 \
    RValue* tsl_Object_##object##_##word##_##number(CInstance* self, CInstance* other, RValue* result,  \
                                                     int32_t, RValue**) {                                \
        if (result != nullptr) RValue_InitUndefined(result);                                             \
        ::tsl::Frame frame(TSL_EVENT_NAME(object, word, number), self, other);                          \
        tsl_EventBody_##object##_##word##_##number(frame, frame.self, frame.other);                      \
        return result;                                                                                    \
    }                                                                                                     \
    static const ::tsl::CodeRegistration tsl_EventRegistration_##object##_##word##_##number(            \
        TSL_EVENT_NAME(object, word, number), tsl_Object_##object##_##word##_##number, nullptr, #object, \
        ::tsl::event::word, number);                                                                     \
    static void tsl_EventBody_##object##_##word##_##number([[maybe_unused]] ::tsl::Frame& frame,        \
                                                            [[maybe_unused]] ::tsl::Self& self,          \
                                                            [[maybe_unused]] ::tsl::Self& other)

namespace tsl::detail {

// The function slot's id receives the script's id at load: one slot serves calls by name and
// the code entry's index slot.
inline int32_t* IndexSlotOf(const Function& function) { return function.IdSlot(); }

}  // namespace tsl::detail
