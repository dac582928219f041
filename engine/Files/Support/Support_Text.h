// Small text helpers shared by the engine. Every text they return is a new memory-manager
// block that the caller frees.
#pragma once

// Frees *target and stores a copy of `text` without leading and trailing characters at or
// below the space (code 32); an empty copy when nothing else is left.
void String_AssignTrimmed(char** target, const char* text);
// A new text of the same length keeping the low byte of each UTF-16 unit; null for null.
char* Common_WideToNarrow(const char16_t* text);
// The text up to the last '\' or '/' (including it when asked); an empty text when there is
// none.
char* Path_GetDirectory(const char* path, bool withSeparator);
// Dialog texts of older-format games mark line breaks with '#': in place, every '#' becomes
// a line feed and "\#" becomes '#'. Texts of version-2 games are left alone. Returns the
// length of the text in bytes.
int Text_ConvertHashNewlines(char* text, bool version2Game);
