// The optional debug file beside the game-data file (its name with the extension replaced by
// ".qkdebug"): the same "FORM" container, with the chunks
//   "DBGI": u32 m, then m u32 debug-block numbers by code index; u32 k, then k u32 file offsets
//           of debug blocks (0 = none). A block is u32 w, then w words.
//   "SCPT": u32 count, then count u32 offsets of records whose first word is the offset of a
//           code entry's source text.
//   "INST": u32 count, then count u32 offsets of records whose first word is the offset of an
//           instance's display name.
// Every offset is checked when the file is loaded; the accessors below only return what lies
// inside the file.
#pragma once

#include <cstdint>

// Walks the debug file's chunks and keeps DBGI, SCPT and INST. A file that is not a container
// keeps nothing and is no error; a damaged chunk is reported on the debug console and the
// whole debug file is dropped (false). Takes ownership of `data` (an image from
// GameData_AllocImage) in every case.
bool Debug_LoadFile(uint8_t* data, uint32_t size);

// The debug block of a code entry (u32 word count, then the words; not aligned), or null.
const uint8_t* Debug_GetCodeDebugInfo(int32_t codeIndex);
// The source text of a code entry, or null.
const char* Debug_GetScriptSource(int32_t codeIndex);
// The display name of the i-th room instance, or null.
const char* Debug_GetInstanceName(int32_t index);

// The whole debug file as loaded (null, size 0, without one): the debugger asks for it.
const uint8_t* Debug_GetFileBytes(uint32_t* size);

void Debug_FreeFile();
