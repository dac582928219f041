// The game information the debugger asks for once after connecting: the code entries, the
// object table with each object's handlers, the scripts with their code ranges, the builtin and
// variable names, the rooms' creation code and the timelines' moments, each in a section
// tagged with four letters.
#pragma once

class DebugPacketWriter;

// The sections after the reply's header words, in their fixed order.
void Debug_WriteGameInfo(DebugPacketWriter& writer);
// The object table: per object its settings, its name and its handlers by event type 0 to 14.
void Debug_WriteObjectTable(DebugPacketWriter& writer);
