// Variable access by id on one object, on the global object and along the interpreter's scope
// chain, the global-variable flags and the saved-game block of global variables.
//
// Ids below 10000 are builtin variables (getter and setter pairs of the builtin-variable
// registry); ids from 100000 are the game's own variables, kept as named variables of an
// instance, struct or the global object. Every access takes an array index; ARRAY_NO_INDEX
// stands for the whole variable.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CCode;
class IBuffer;
struct QKObjectBase;

// What the bytecode interpreter is running, for the accessors that fall back to its code
// entry's static struct and for the messages that name its self. Null while it runs nothing.
struct VMRunningContext {
    CCode* code = nullptr;
    CInstance* self = nullptr;
};
VMRunningContext& VM_Running();

// One object. out becomes unset first; a builtin variable of an instance goes through its
// getter; otherwise the own variable, else the prototype's (or, without a prototype, the
// running code's static struct's). With forWrite a missing variable is created as an array and
// out receives a pointer value to the element asked for.
bool Object_GetVariable(QKObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out,
                        bool forWrite, bool grow);
// The game-variable part of Object_GetVariable: own variable, prototype's variable, the running
// code's static struct only when withStatic is set, for-write creation. out must be unset.
bool Object_GetOwnVariable(QKObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out,
                           bool forWrite, bool grow, bool withStatic);
// A builtin variable of an instance goes through its setter ("unable to set built in variable
// %s\n" when it has none); otherwise the own variable, created when missing, unless the
// prototype's variable is a native property, which then takes the write.
bool Object_SetVariable(QKObjectBase* object, int32_t id, int32_t arrayIndex,
                        const RValue* value);

// The global object's variables. A read creates the variable when missing; an unset global
// whose name is a builtin function reads as a method value of that builtin.
bool Global_GetVariable(int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow);
// A variable that was unset before the write gets the property flags 7; an existing one keeps
// its flags.
bool Global_SetVariable(int32_t id, int32_t arrayIndex, const RValue* value);

// The flags byte per game variable id (id - 100000) of the variables declared global by name.
void Variable_InitGlobalVarFlags();
bool Variable_IsGlobalVar(int32_t id);
void Variable_SetGlobalVarFlag(int32_t id, bool global);
void Variable_FreeGlobalVarFlags();

// The interpreter's access to the scope chain: the global scope object (the global object)
// and the outer-scope link of each scope object after it.
bool ScopeChain_GetVariable(int32_t id, int32_t arrayIndex, RValue* out);
bool ScopeChain_SetVariable(int32_t id, int32_t arrayIndex, const RValue* value);
bool ScopeChain_DeleteVariable(int32_t id, int32_t arrayIndex);

// The saved-game block: the number of global variables, their values in id order, then the
// flags table's length and bytes. Reading a block of another number of globals raises "Save
// game format has changed"; damaged input gives false.
void SaveGame_WriteGlobals(IBuffer* stream);
bool SaveGame_ReadGlobals(IBuffer* stream);

// Pushes a container on the collector's context stack for the lifetime of the scope (popped
// also when a runtime error passes through).
class GCContextScope {
public:
    explicit GCContextScope(QKObjectBase* container);
    ~GCContextScope();
    GCContextScope(const GCContextScope&) = delete;
    GCContextScope& operator=(const GCContextScope&) = delete;
};
