// The debugger's texture read-back: the pixels of textures and surfaces it names.
#pragma once

class DebugPacketReader;
class DebugPacketWriter;

// s32 count, then per entry u32 id and u32 texture flag (set: a texture id, clear: a surface
// id). Replies u32 count; per entry s32 texture id and s32 -1 (texture) or the surface id, then
// u32 width, u32 height, u32 byte count and the pixels (bytes R, G, B, A); s32 -1 alone for an
// id without a texture.
void Debug_WriteTextures(DebugPacketReader& reader, DebugPacketWriter& writer);
