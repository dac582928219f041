// The block functions of the message-digest library: the standard initial values and the
// 64-byte block transforms. Kept in a file of their own because the library's header names a
// type the engine's own MD5 context also uses.
#pragma once

#include <cstdint>

void DigestBlocks_SHA1Initial(uint32_t hash[5]);
void DigestBlocks_SHA1Transform(uint32_t hash[5], const uint8_t block[64]);
void DigestBlocks_MD5Initial(uint32_t state[4]);
void DigestBlocks_MD5Transform(uint32_t state[4], const uint8_t block[64]);
