// The text form of the containers: the hexadecimal rendering of a little-endian record (a
// version, the container's counts and its values). Writers write the third version of each
// kind; readers take all three, a legacy layout of values on request, and for maps an older
// colon-separated text.
#pragma once

#include <cstdint>

#include "Files/Support/Support_DataStructures_Grid.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_DataStructures_Sequences.h"
#include "Files/Support/Support_Stream.h"

// How values are read: 0 third version, 1 legacy (every value a text), 2 first version,
// 3 second version.
enum DSValueMode : int32_t {
    DS_VALUE_CURRENT = 0,
    DS_VALUE_LEGACY = 1,
    DS_VALUE_FIRST = 2,
    DS_VALUE_SECOND = 3,
};

// Writes the value's kind and payload. An array met again while it is being written (one that
// contains itself) is written as undefined.
void WriteValue(CStream* stream, const RValue* value);
// out (released first) becomes the value read; nested arrays deeper than a fixed bound and
// counts beyond the bytes left read no further.
void ReadValue(RValue* out, CStream* stream, int32_t mode);

// Each returns a new memory-manager text (the caller frees it), null for an empty record.
char* DS_WriteListText(const CDS_List* list);
char* DS_WriteMapText(const CDS_Map* map);
char* DS_WriteGridText(const CDS_Grid* grid);
char* DS_WriteStackText(const CDS_Stack* stack);
char* DS_WriteQueueText(const CDS_Queue* queue);
char* DS_WritePriorityText(const CDS_Priority* priority);

// True when the version was accepted. A refused version leaves the container unchanged,
// except a map, which is always cleared first.
bool DS_ReadListText(CDS_List* list, const char* text, bool legacy);
bool DS_ReadMapText(CDS_Map* map, const char* text);
bool DS_ReadGridText(CDS_Grid* grid, const char* text, bool legacy);
bool DS_ReadStackText(CDS_Stack* stack, const char* text, bool legacy);
bool DS_ReadQueueText(CDS_Queue* queue, const char* text, bool legacy);
bool DS_ReadPriorityText(CDS_Priority* priority, const char* text, bool legacy);
