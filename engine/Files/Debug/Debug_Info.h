// Source positions of bytecode: the per-code debug map (pairs of {bytecode offset, source
// position}) and the line tables of source texts, which name the script and line of an
// interpreter error.
//
// Lines come from the text itself: a line whose text from its second byte on starts with
// "#line " sets the script name and its own line number; the following lines count on from it.
// Source positions count characters (UTF-8 code points); a newline counts as the first
// character of the line after it.
#pragma once

#include <cstdint>

struct VMBuffer;

// The last pair of the map whose bytecode offset is at most pc, or null (also for a null map).
// A pair is two little-endian words: bytecode offset, source position.
const uint8_t* Debug_FindPair(const VMBuffer* map, int32_t pc);
// The line of the pair's position in text, or -1; *name receives a malloc'd copy of the
// directive's script name when one is in force (null otherwise).
int32_t Debug_GetLineOf(const uint8_t* pair, const char* text, char** name);
// The text of the pair's source line (at most 255 bytes, in a buffer overwritten by each call),
// or "<unknown source line>" for a null pair.
const char* Debug_GetSourceLine(const uint8_t* pair, const char* text);
// Forgets every cached line table.
void Debug_FreeLineTables();
