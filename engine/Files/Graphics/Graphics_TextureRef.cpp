#include "Files/Graphics/Graphics_TextureRef.h"

#include <unordered_set>

#include "Files/Graphics/Graphics_Texture.h"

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

TextureRefTarget TextureRef_Resolve(intptr_t reference) {
    TextureRefTarget target;
    if (reference == -1) return target;
    if (reference >= 0 && reference < kTextureRefFirstEntry) {
        if (GR_Texture_Exists(int32_t(reference))) {
            target.kind = TextureRefKind::Id;
            target.textureId = int32_t(reference);
        }
        return target;
    }
    target.entry = TextureRef_ToEntry(reference);
    if (target.entry == nullptr) {
        target.kind = TextureRefKind::Unknown;
        return target;
    }
    target.kind = TextureRefKind::Entry;
    target.textureId = target.entry->textureId;
    return target;
}
