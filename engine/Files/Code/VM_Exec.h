// The bytecode interpreter: runs code entries that carry bytecode (a VMBuffer), script-object
// functions over bytecode scripts, and code blocks the debugger sends.
//
// Bytecode comes from the data file and is untrusted: the code buffer is checked when it is
// prepared (operands inside the code, branch and with targets on instruction starts), every
// push checks the stack's room, every pop stays inside the current call, and every table index
// an instruction names is checked. A failure is a clear VM_Error, never a crash.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CCode;
struct QKObjectBase;
struct VMContext;
struct VMBuffer;

// Runs code with self and other; argc argument values are copied in and copied back after the
// run (the run owns them meanwhile). locals: the caller's Locals struct, or null for a fresh
// one. result (may be null) receives the value the code leaves on the stack.
void VM_ExecCode(CCode* code, CInstance* self, CInstance* other, RValue* result, QKObjectBase* locals,
                 int32_t argc, RValue* args, QKObjectBase* argumentsObject);

// The interpreter's fatal error: sets the VM-error flag; with errors suppressed it stops the run,
// otherwise reports the message (cut at 1,024 bytes) with the script and line and does not
// return. Outside text goes in as "%s" arguments, never as the format.
void VM_Error(VMContext* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool VM_ErrorFlag();
void VM_SetErrorFlag(bool set);

// A new struct for a function's local variables (class name "Locals").
QKObjectBase* Locals_New(int32_t slotCount);

// Installs the interpreter with the code entries, function objects and try statements, and
// clears the breakpoint table ("VM Init").
void VM_Init();

// Writes the function id of every FUNC reference into its call words. An unknown name is the
// fatal load error "Error on load\nUnable to find function %s\n" (false).
bool VM_PatchFunctionCalls();

// How deep the value stack may grow, in bytes (a guard against runaway recursion).
constexpr int32_t kVMStackLimit = 16 * 1024 * 1024;

// The pre-decode of the code buffer asks the interpreter for the handler of an instruction.
using VMHandler = uint8_t* (*)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);
VMHandler VM_HandlerFor(uint32_t word, const uint8_t* operand);
// Size of the extended operand of a word (0 without bit 30): by type1, 8, 4, 4, 8, 4, 4, 4, 4,
// then none.
inline uint32_t VM_OperandSize(uint32_t word) {
    // The sizes by type1 as nibbles of one constant (types 8-15 shift past its 32 bits: 0).
    constexpr uint64_t kSizeNibbles = 0x44448448u;
    return (word & 0x40000000u) ? static_cast<uint32_t>((kSizeNibbles >> (((word >> 16) & 15u) * 4)) & 15u) : 0;
}

// The code buffer's preparation: fills handlers and word index, shared by every buffer over the
// same code address. False (with text) for code that fails the checks.
bool VMBuffer_Prepare(VMBuffer* buffer, const char** failure);
// Frees the prepared arrays when this is the last buffer using them.
void VMBuffer_ReleasePrepared(VMBuffer* buffer);
