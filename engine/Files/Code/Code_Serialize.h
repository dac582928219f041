// The saved-game encoding of one value: the kind word (u32), then by kind the double (numbers
// and bools), the text (strings), the length and each element (arrays), the int32 or the int64.
// Every other kind is the kind word alone: undefined, structs, methods and null are saved
// without contents.
//
// Saved files are outside input: reading checks the kind word and every count against the
// bytes that are there, and never makes a pointer from the file (a pointer value reads back
// null; none is written).
#pragma once

#include "Files/Code/Code_Value.h"

class IBuffer;

void RValue_Serialize(const RValue* value, IBuffer* stream);
// Reads one value into a fresh or plain value (its old contents are not released). False for
// damaged input: the value is then undefined and the position is undefined too.
bool RValue_Deserialize(RValue* value, IBuffer* stream);
void Stream_WriteInt(IBuffer* stream, int32_t n);
