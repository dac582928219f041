// Code blocks the debugger sends (watch expressions and breakpoint conditions): bytecode with
// the names it uses, resolved and patched in here, and the strings its debugger-string pushes
// read. A block runs as a temporary code entry named "watch".
//
// The block is untrusted: every count and length is bounded by the packet, every patch lands on
// a whole word inside the code, and the code itself goes through the interpreter's checks.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class DebugPacketReader;

// Reads a block and evaluates it with the running code's self, other and Locals (or the
// debugger's instance and a new Locals struct). In a watch the function ids go into the words
// at their offsets, in a condition into the words after them. False, with result the string
// "Unable to evaluate", when the block is malformed or raised an error.
bool Debug_EvaluateCodeBlock(DebugPacketReader& reader, bool watch, RValue* result);

// The breakpoint condition runner: a block kept as bytes; true when it ran, *value its result
// as a number.
bool Debug_RunCondition(const uint8_t* block, int32_t size, double* value);
