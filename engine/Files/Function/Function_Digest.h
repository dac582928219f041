// The digest builtins: MD5 and SHA-1 of a text (its UTF-8 bytes or its 16-bit units) or of a
// file, as lowercase hexadecimal text.
#pragma once

#include <string>

// Registers md5_string_utf8, md5_string_unicode, md5_file, sha1_string_utf8,
// sha1_string_unicode and sha1_file (one argument each).
void Digest_RegisterBuiltins();

// Where a digest builtin reads a named file: the save folder when the file is there, else the
// program folder when it is there, else "" (the builtin then answers the empty text). Names
// that would leave a folder are not looked up in it.
std::string Digest_FindFile(const char* name);
