// The text form of values: what string() shows, what `+=` appends to a string, what the string
// argument reader and the console print.
#pragma once

#include <cstdint>

#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Value.h"

// Appends the text of value to a render buffer given as its write cursor, the start of its block
// and its capacity. The block (memory-manager, may start null) grows as needed, the cursor
// moves past the text, and the text is always NUL-terminated.
void RValue_AppendText(char** cursor, char** start, int32_t* capacity, const RValue* value);

// Appends the text of value to a text buffer; undefined raises "unable to add undefined to a
// string" and appends nothing.
void TextBuffer_AppendValue(TextBuffer* buffer, const RValue* value);
