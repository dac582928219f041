// The buffer table: scripts and engine code refer to buffers by integer handles, the indices of
// their slots. The table starts with 32 slots and doubles when none is free; a freed slot is
// reused by the next buffer (the lowest free slot first).
#pragma once

#include <cstdint>

#include "Files/Buffer/Buffer_IBuffer.h"

// Reserves the lowest free slot (under the "Buffer_Alloc" lock) and returns its handle; the
// slot holds no buffer until Buffer_Place fills it or Buffer_Unreserve gives it back.
int32_t Buffer_Reserve();
void Buffer_Place(int32_t handle, IBuffer* buffer);
void Buffer_Unreserve(int32_t handle);
// A new buffer of a script type (fixed, grow, wrap, fast, vbuffer): the handle, or -1 when the
// type is unknown (raising "Unknown buffer type, ...") or the block cannot be had.
int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment);
// A buffer holding a block: fast buffers copy it (their position ends at the size), the other
// types keep it as their storage (freed with the buffer when owns is set). The used mark is the
// size. -1 for an unknown type.
int32_t Buffer_CreateFromMemory(uint8_t* block, int32_t size, bool owns, int32_t type, int32_t alignment);
// Gives a buffer made elsewhere a handle; the table owns it from then on.
int32_t Buffer_Adopt(IBuffer* buffer);
// The buffer of a handle; null when the handle lies outside the table or its slot holds none.
IBuffer* Buffer_Get(int32_t handle);
void Buffer_Free(int32_t handle);
// Deletes every buffer (game end).
void Buffer_FreeAll();
int32_t Buffer_CountUsed();
// WriteArray of bytes / Write of a value into the buffer of a handle; an invalid handle raises
// "Illegal Buffer Index %d" and gives -1.
int32_t Buffer_WriteBytesAt(int32_t handle, const uint8_t* bytes, int32_t count);
int32_t Buffer_WriteDirect(int32_t handle, int32_t type, const RValue* value);

// Registers the buffer builtins (the "Buffers.." group).
void Buffer_RegisterBuiltins();
