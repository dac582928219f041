// IBuffer's transfers between buffers and surfaces: a surface's pixels are 32-bit values,
// rows from the top, bytes red, green, blue, alpha.
#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/TexturesM.h"

void IBuffer::GetSurface(int32_t surfaceId) {
    if (!GR_Surface_Exists(surfaceId)) return;
    const int32_t width = GR_Surface_GetWidth(surfaceId);
    const int32_t height = GR_Surface_GetHeight(surfaceId);
    SurfacePixels grabbed;
    if (!GR_Surface_GrabPixels(surfaceId, 0, 0, width, height, grabbed)) return;
    const int32_t rowBytes = width * 4;
    for (int32_t row = 0; row < height; ++row) {
        // A row that does not fit leaves the position where it was, so the next row fails too.
        WriteArray(BUFFER_U8, reinterpret_cast<const uint8_t*>(grabbed.pixels.data() + size_t(row) * width),
                   rowBytes);
    }
}

void IBuffer::SetSurface(int32_t surfaceId, int32_t offset) {
    if (!GR_Surface_Exists(surfaceId) || m_data == nullptr) return;
    const int32_t width = GR_Surface_GetWidth(surfaceId);
    const int32_t height = GR_Surface_GetHeight(surfaceId);
    if (width <= 0 || height <= 0) return;
    const int64_t bytes = int64_t{width} * height * 4;
    // A negative offset would read before the block.
    if (offset < 0 || offset + bytes > m_size) return;
    DeviceTexture* texture = GR_Texture_GetHandle(GR_Surface_GetTexture(surfaceId));
    if (texture == nullptr) return;
    const uint8_t* start = m_data + offset;
    // The pixels are 32-bit values: bytes at an offset that is not a multiple of 4 are copied
    // to an aligned block first.
    std::vector<uint32_t> aligned;
    if (reinterpret_cast<uintptr_t>(start) % alignof(uint32_t) != 0) {
        aligned.resize(static_cast<size_t>(bytes / 4));
        std::memcpy(aligned.data(), start, static_cast<size_t>(bytes));
        start = reinterpret_cast<const uint8_t*>(aligned.data());
    }
    GR_D3D_WriteTexturePixels(reinterpret_cast<const uint32_t*>(start), texture, 0, 0, width, height);
}
