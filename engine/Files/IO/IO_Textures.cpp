#include "Files/IO/IO_Textures.h"

#include <cstring>
#include <vector>

#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/Graphics/Graphics_TextureRef.h"
#include "Files/Graphics/Graphics_TexturePages.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kRawHeaderSize = 16;

uint32_t ReadBigEndian(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

uint32_t ReadLittleEndian(const uint8_t* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

uint32_t MeasurePng(const uint8_t* data, uint64_t available) {
    uint64_t position = sizeof kPngSignature;
    while (available - position >= 12) {
        const uint64_t length = ReadBigEndian(data + position);
        const bool end = std::memcmp(data + position + 4, "IEND", 4) == 0;
        const uint64_t next = position + 12 + length;
        if (next > available) return 0;
        if (end) return next > UINT32_MAX ? 0 : static_cast<uint32_t>(next);
        position = next;
    }
    return 0;
}

struct PageEntry {
    uint32_t flags = 0;
    uint32_t extra = 0;
    const uint8_t* image = nullptr;
    uint32_t imageSize = 0;
};

bool ReadPageEntries(const GameFileImage& file, const GameChunk& chunk, bool version2,
                     std::vector<PageEntry>& entries) {
    ChunkReader reader(file, chunk);
    uint32_t count;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the texture page count runs past the chunk");
        return false;
    }
    const uint32_t entrySize = version2 ? 12 : 8;
    entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = file.U32(chunk.offset + 4 + i * 4);
        if (at == 0) continue;  // an empty slot: a page without image
        if (!file.Holds(at, entrySize)) {
            GameData_ReportDamage(chunk, "texture page %u's entry offset %u lies outside the file", i, at);
            return false;
        }
        PageEntry& entry = entries[i];
        entry.flags = file.U32(at);
        if (version2) entry.extra = file.U32(at + 4);
        const uint32_t image = file.U32(at + entrySize - 4);
        if (image == 0) continue;
        entry.imageSize = file.Holds(image, 0) ? TextureImage_Measure(file.Base() + image, file.Size() - image) : 0;
        if (entry.imageSize == 0) {
            GameData_ReportDamage(chunk, "texture page %u's image at %u is not a readable RAW or PNG image", i,
                                  image);
            return false;
        }
        entry.image = file.Base() + image;
    }
    return true;
}

// Replaces the page number of every TPAG item with its page's texture id.
bool FixTexturePageItems(const GameFileImage& file, const std::vector<int32_t>& textureIds) {
    const GameChunk& items = g_GameData.texturePageItems;
    ChunkReader reader(file, items);
    uint32_t count;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(items, "the texture-page item count runs past the chunk");
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = file.U32(items.offset + 4 + i * 4);
        if (at == 0) continue;
        if (!items.Holds(at, kTexturePageItemSize)) {
            GameData_ReportDamage(items, "texture-page item %u's offset %u lies outside the chunk", i, at);
            return false;
        }
        uint8_t* field = file.Base() + at + kTexturePageItemTextureField;
        int16_t page;
        std::memcpy(&page, field, 2);
        if (page < 0 || static_cast<uint32_t>(page) >= textureIds.size()) {
            Console_Debug().Output("what!!!!\n");
            GameData_ReportDamage(items, "texture-page item %u names page %d, but the file has %zu pages", i,
                                  page, textureIds.size());
            return false;
        }
        const uint16_t texture = static_cast<uint16_t>(textureIds[page] & 0xFFFF);
        std::memcpy(field, &texture, 2);
        TextureRef_AddEntry(reinterpret_cast<const TexturePageEntry*>(file.Base() + at));
    }
    return true;
}

}  // namespace

uint32_t TextureImage_Measure(const uint8_t* data, uint64_t available) {
    if (available >= kRawHeaderSize && std::memcmp(data, "RAW ", 4) == 0) {
        const uint64_t width = ReadLittleEndian(data + 4);
        const uint64_t height = ReadLittleEndian(data + 8);
        const uint64_t bytesPerPixel = ReadLittleEndian(data + 12) == 1 ? 2 : 4;
        // Checked before multiplying: two 32-bit sizes and the pixel size can overflow 64 bits.
        if (width != 0 && height > available / width) return 0;
        const uint64_t size = kRawHeaderSize + width * height * bytesPerPixel;
        return size <= available ? static_cast<uint32_t>(size) : 0;
    }
    if (available >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0) {
        return MeasurePng(data, available);
    }
    return 0;
}

bool Texture_LoadPages(const GameFileImage& file, const GameChunk& chunk) {
    GameData& data = g_GameData;
    const bool version2 = data.header.version2;
    std::vector<PageEntry> entries;
    if (!ReadPageEntries(file, chunk, version2, entries)) return false;

    data.pageTextureIds.assign(entries.size(), -1);
    TextureRef_Clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const PageEntry& entry = entries[i];
        const int32_t id = TexturePages_Add(entry.image, entry.imageSize, (entry.flags & 1) != 0);
        data.pageTextureIds[i] = id;
        if (version2 && entry.extra != 0) GR_Texture_SetPageExtra(id, entry.extra);
    }
    data.texturesLoaded = true;
    if (data.hasTexturePageItems && !FixTexturePageItems(file, data.pageTextureIds)) return false;
    Textures_Finish();
    TextureGroup_FixTextureIds();
    return true;
}
