#include "Files/Support/Support_DigestBlocks.h"

#include <md5.h>
#include <sha1.h>

#include <cstring>

void DigestBlocks_SHA1Initial(uint32_t hash[5]) {
    SHA1_CTX context;
    SHA1Init(&context);
    std::memcpy(hash, context.state, sizeof(context.state));
}

void DigestBlocks_SHA1Transform(uint32_t hash[5], const uint8_t block[64]) { SHA1Transform(hash, block); }

void DigestBlocks_MD5Initial(uint32_t state[4]) {
    MD5_CTX context;
    MD5Init(&context);
    std::memcpy(state, context.state, sizeof(context.state));
}

void DigestBlocks_MD5Transform(uint32_t state[4], const uint8_t block[64]) { MD5Transform(state, block); }
