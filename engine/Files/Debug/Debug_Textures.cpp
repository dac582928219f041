#include "Files/Debug/Debug_Textures.h"

#include <vector>

#include "Files/Debug/Debug_Packet.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Platform/MemoryManager.h"

namespace {

// Size and pixels of a texture entry; the pixels read back from the device, zero where it
// cannot be read so that the byte count always matches.
void DebugTexturesWritePixels(DebugPacketWriter& writer, const TextureEntry& entry) {
    const int32_t width = entry.width > 0 ? entry.width : 0;
    const int32_t height = entry.height > 0 ? entry.height : 0;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    writer.WriteU32(uint32_t(width));
    writer.WriteU32(uint32_t(height));
    writer.WriteU32(uint32_t(bytes));
    if (bytes == 0) return;
    uint32_t* pixels = GR_ReadTexturePixels(entry.texture, 0, 0, width, height);
    if (pixels != nullptr) {
        writer.WriteBytes(pixels, bytes);
        QK_FREE(pixels);
    } else {
        writer.WriteBytes(std::vector<uint8_t>(bytes).data(), bytes);
    }
}

}  // namespace

void Debug_WriteTextures(DebugPacketReader& reader, DebugPacketWriter& writer) {
    const int32_t requested = reader.ReadS32();
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    for (int32_t i = 0; i < requested; ++i) {
        const int32_t id = reader.ReadS32();
        const uint32_t isTexture = reader.ReadU32();
        if (reader.Failed()) break;
        ++written;
        const int32_t textureId = isTexture != 0 ? id : (GR_Surface_Exists(id) ? GR_Surface_GetTexture(id) : -1);
        const TextureEntry* entry = textureId >= 0 ? GR_Texture_GetEntry(textureId) : nullptr;
        if (entry == nullptr || entry->texture == nullptr || !entry->inUse) {
            writer.WriteS32(-1);
            continue;
        }
        writer.WriteS32(textureId);
        writer.WriteS32(isTexture != 0 ? -1 : id);
        DebugTexturesWritePixels(writer, *entry);
    }
    writer.PatchU32(count, written);
}
