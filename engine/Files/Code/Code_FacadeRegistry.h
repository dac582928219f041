// The registry of game code: every script and object event written with the facade, and every
// variable and function slot it declares, collected in one place. The compiled-code link record
// is filled from it, so the code table's names and indices, the slots' names and the demo
// data's code chunk always agree.
//
// Code entries are ordered by name, whatever order the program's parts registered them in:
// code index i is the i-th name. Variable slots go into the link record as globals first, then
// the other game variables, then the names of builtin variables, each group by name; the slot
// of one name is shared by every declaration of it.
//
// Code names: scripts "tsl_Script_<name>", object events "tsl_Object_<object>_<Event>_<number>".
#pragma once

#include <cstdint>

#include "Files/IO/IO_CodeLink.h"

namespace tsl {

// Event words of object-event names and the event types they stand for.
namespace event {
constexpr int32_t Create = 0;
constexpr int32_t Destroy = 1;
constexpr int32_t Alarm = 2;
constexpr int32_t Step = 3;
constexpr int32_t Collision = 4;
constexpr int32_t Keyboard = 5;
constexpr int32_t Mouse = 6;
constexpr int32_t Other = 7;
constexpr int32_t Draw = 8;
constexpr int32_t KeyPress = 9;
constexpr int32_t KeyRelease = 10;
constexpr int32_t Trigger = 11;
constexpr int32_t CleanUp = 12;
constexpr int32_t Gesture = 13;
constexpr int32_t PreCreate = 14;
}  // namespace event

// A variable slot: the name's id once the game data is loaded. Declared with TSL_VAR (game
// variables of instances and structs) or TSL_GLOBAL (globals).
struct VarSlot {
    VarSlot(const char* name, bool global);
    int32_t Id() const { return link->id; }
    CodeLinkSlot* link;
};

// A function slot: the id of a builtin, script or extension function once the game data is
// loaded. Declared with TSL_FUNC (builtins) or by the script's own definition (TSL_SCRIPT,
// TSL_USES_SCRIPT).
struct FuncSlot {
    explicit FuncSlot(const char* name);
    CodeLinkSlot* link;
};

// Registers a code entry; scripts give their function slot's id as the entry's index slot.
struct CodeRegistration {
    CodeRegistration(const char* name, QKCompiledFunction function, int32_t* indexSlot,
                     const char* objectName, int32_t eventType, int32_t eventNumber);
};

}  // namespace tsl

// One registered code entry.
struct CodeRegistryEntry {
    const char* name;
    QKCompiledFunction function;
    int32_t* indexSlot;      // receives the script's id at load (scripts), else null
    const char* objectName;  // events: the object's name; scripts: null
    int32_t eventType;       // events: the event type; scripts: -1
    int32_t eventNumber;
};

// The shared slot of a name (made on first use); global marks the name a global variable.
CodeLinkSlot* CodeRegistry_VariableSlot(const char* name, bool global);
CodeLinkSlot* CodeRegistry_FunctionSlot(const char* name);
void CodeRegistry_AddCode(const CodeRegistryEntry& entry);

// The code entries in code-index order.
int32_t CodeRegistry_CodeCount();
const CodeRegistryEntry* CodeRegistry_Code(int32_t index);
// The code index of a name, or -1.
int32_t CodeRegistry_IndexOf(const char* name);

// Fills the link record: the code table, the variable slots with the global and instance
// counts, the function slots and the frame-chain head. Registered as the link provider by
// CodeRegistry_Install.
void CodeRegistry_FillLinkRecord(CodeLinkRecord& record);
void CodeRegistry_Install();
