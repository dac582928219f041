// The interpreter's breakpoint table: 256 entries, each the instruction word a breakpoint
// replaces, the word's address, and an optional condition (a code block in the debugger's
// format). Breakpoints break only at the instruction starts of live code buffers; their break
// words are in the code only between an apply and the next remove.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VMContext;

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
// Break words are in the code (applied and not removed since).
bool VM_BreakpointsApplied();
// Whether an address is the start of an instruction of a code entry in the code list.
bool VM_IsInstructionStart(const uint8_t* address);

// What the debugger link installs: the runner of a breakpoint's condition code (true when it
// ran without error; *result its value as a number) and the paused loop.
using VMConditionRunner = bool (*)(const uint8_t* code, int32_t size, double* result);
void VM_SetConditionRunner(VMConditionRunner runner);
void VM_SetPauseLoop(void (*pause)());

// ---- The debugger's hold on running code -------------------------------------------------

// The word a step runs in place of the instruction where it stops: a break with sub-kind 0,
// which pauses and then runs the real instruction.
constexpr uint32_t kVMStepBreakWord = 0xFF0F0000u;

// What the debugger link sets for the interpreter.
struct VMDebuggerState {
    bool attached = false;        // a debugger is connected: code runs in the debugger's loop
    bool timing = false;          // serve the debugger while long code runs
    int32_t stepMode = -1;        // -1 none; 0 into, 1 over, 2 out
    int32_t stepLine = -1;        // where the step was asked: line, source text, call depth
    const char* stepSource = nullptr;
    int32_t stepDepth = 0;
    bool breakRequested = false;  // pause at the next instruction
    int64_t lastService = 0;      // microseconds
    uint32_t instructionCounter = 0;
    void (*serve)() = nullptr;    // serves the debugger's connection (Debug_Tick)
};
VMDebuggerState& VM_Debugger();

// The run loop decodes words as they stand in memory: a debugger is attached or break words
// are in the code.
bool VM_DebugLoopWanted();
// The call depth of the running code: over every context, its open calls plus one.
int32_t VM_CallDepth();
// The source line of the instruction at the context's program counter, or -1; *source receives
// the code's source text (null without one).
int32_t VM_SourceLineAt(const VMContext* context, int32_t offset, const char** source);
// The source line of the running code's program counter, or -1 when no code runs.
int32_t VM_CurrentSourceLine();
// Before each instruction of the debugger's loop: serves the debugger every 20,000 instructions
// once 500,000 microseconds have passed since it was last served.
void VM_ServeDebugger(const VMContext* context);
// Whether a step (or a break request) stops at the instruction at the program counter; resets
// the step when it does.
bool VM_StepBreaksAt(const VMContext* context);

// The string table of the debugger's code block being evaluated (pushes of type .ds read it);
// null outside an evaluation.
void VM_SetDebuggerStrings(const std::vector<std::string>* strings);
// Entry index of that table, or null (no table, or an index outside it).
const char* VM_DebuggerString(uint32_t index);
