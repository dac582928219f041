// Texture references handed to scripts: a texture id, or the address of a texture page entry the
// engine holds (an item of the game-data file's TPAG chunk, or an entry a sprite, font or
// background made). Numbers are only taken as entries when they name one of those, so a stray
// number never becomes a pointer.
#pragma once

#include <cstdint>

struct TexturePageEntry;

// The first texture-reference value that can name a page entry.
constexpr intptr_t kTextureRefFirstEntry = 16385;

void TextureRef_AddEntry(const TexturePageEntry* entry);
void TextureRef_RemoveEntry(const TexturePageEntry* entry);
// Forgets every entry (a new game-data file).
void TextureRef_Clear();
// The entry a reference names, null when it names none the engine holds.
TexturePageEntry* TextureRef_ToEntry(intptr_t reference);

// What a texture argument names: nothing (-1, or a bare number below the first entry value that
// is no texture in use), a texture id in use, a page entry the engine holds, or none of these.
enum class TextureRefKind { None, Id, Entry, Unknown };
struct TextureRefTarget {
    TextureRefKind kind = TextureRefKind::None;
    int32_t textureId = -1;                  // Id, and Entry (the entry's page, maybe not in use)
    const TexturePageEntry* entry = nullptr;  // Entry
};
TextureRefTarget TextureRef_Resolve(intptr_t reference);
