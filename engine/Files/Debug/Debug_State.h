// The game's state as the debugger's state command sends it: the running code with its call
// stack, the globals, the data-structure counts and the room's instances.
#pragma once

#include <cstdint>

class CInstance;
class DebugPacketWriter;

// The full state (while paused): the running context or u64 -1, then globals (flags bit 3),
// output text, data-structure counts, instance list (bit 0), draw state (bit 1), graphics
// information (bit 2) and the pending text.
void Debug_WriteState(DebugPacketWriter& writer, int32_t flags);
// The record of one room instance (its fields, then its set variables).
void Debug_WriteInstance(DebugPacketWriter& writer, CInstance* instance);
// While running: globals (bit 3), data-structure counts, instance list (bit 0).
void Debug_WriteStateShort(DebugPacketWriter& writer, int32_t flags);
