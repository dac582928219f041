// Standard base64 (RFC 4648 alphabet, '=' padding) over caller-provided buffers.
#pragma once

#include <cstdint>

// Writes the base64 text of `count` bytes and a closing NUL to `output`, which must hold
// 4 * ((count + 2) / 3) + 1 characters.
void Base64_Encode(const void* bytes, int32_t count, char* output);
// Decodes `text` into `output`, stopping at '=' or at the first character outside the
// alphabet. Writes at most size - 1 bytes and then a closing NUL when room remains.
// Returns the number of decoded bytes written.
int32_t Base64_Decode(const char* text, void* output, int32_t size);
// The decoded size of a padded text: 3 for every group of four characters but the last,
// plus the number of alphabet characters in the last group after its first character.
int32_t Base64_DecodedLength(const char* text);
