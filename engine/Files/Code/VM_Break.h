// The interpreter's breakpoint table: 256 entries, each the instruction word a breakpoint
// replaces, the word's address, and an optional condition (a code block in the debugger's
// format). Breakpoints break only at the instruction starts of live code buffers; their break
// words are in the code only between an apply and the next remove.
#pragma once

#include <cstdint>

constexpr int32_t kVMBreakpointCount = 256;
constexpr uint32_t kVMBreakWord = 0xFFFF0000u;

struct VMBreakpoint {
    uint32_t savedWord = 0;
    uint8_t* address = nullptr;  // null: a free entry
    int32_t conditionSize = 0;
    uint8_t* condition = nullptr;  // owned copy, or null
};

// Frees every entry ("VM Init" and the debugger's reset).
void VM_ClearBreakpoints();
// Adds a breakpoint at an instruction start of a live code buffer. False when the address is
// no such start, already has an entry, or the table is full.
bool VM_AddBreakpoint(uint8_t* address, const uint8_t* condition, int32_t conditionSize);
void VM_RemoveBreakpoint(uint8_t* address);
const VMBreakpoint* VM_FindBreakpoint(const uint8_t* address);
// Writes the break word at every breakpoint (unless suspended), or the saved words back.
void VM_ApplyBreakpoints();
void VM_RemoveBreakpoints();
void VM_SetBreakpointsSuspended(bool suspended);
// Whether an address is the start of an instruction of a code entry in the code list.
bool VM_IsInstructionStart(const uint8_t* address);

// What the debugger link installs: the runner of a breakpoint's condition code (true when it
// ran without error; *result its value as a number) and the paused loop.
using VMConditionRunner = bool (*)(const uint8_t* code, int32_t size, double* result);
void VM_SetConditionRunner(VMConditionRunner runner);
void VM_SetPauseLoop(void (*pause)());
