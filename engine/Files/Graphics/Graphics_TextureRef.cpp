#include "Files/Graphics/Graphics_TextureRef.h"

#include <unordered_set>

namespace {

std::unordered_set<const TexturePageEntry*>& TextureRef_Entries() {
    static std::unordered_set<const TexturePageEntry*> entries;
    return entries;
}

}  // namespace

void TextureRef_AddEntry(const TexturePageEntry* entry) {
    if (entry != nullptr) TextureRef_Entries().insert(entry);
}

void TextureRef_RemoveEntry(const TexturePageEntry* entry) { TextureRef_Entries().erase(entry); }

void TextureRef_Clear() { TextureRef_Entries().clear(); }

TexturePageEntry* TextureRef_ToEntry(intptr_t reference) {
    if (reference < kTextureRefFirstEntry) return nullptr;
    const auto* entry = reinterpret_cast<const TexturePageEntry*>(reference);
    if (TextureRef_Entries().count(entry) == 0) return nullptr;
    return const_cast<TexturePageEntry*>(entry);
}
