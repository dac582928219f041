#include "Files/Graphics/Graphics_Bitmap32.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Platform/TBitmap.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kBitmap32Alpha = 0xFF000000u;

uint32_t Bitmap32_Alpha(uint32_t pixel) { return pixel >> 24; }

// 0xBBGGRR engine colour to a 0xAARRGGBB word with alpha 255.
uint32_t Bitmap32_FromEngineColour(uint32_t colour) {
    return kBitmap32Alpha | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}

}  // namespace

void Bitmap32_SwapRedBlue(const uint32_t* in, uint32_t* out, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t p = in[i];
        out[i] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
    }
}

void Bitmap32_FromRGBA(CBitmap32& bitmap, const uint8_t* pixels, int32_t width, int32_t height) {
    if (pixels == nullptr || !Image_SizeAcceptable(width, height)) return;
    CBitmap32 made(width, height, 0);
    uint32_t bytes = 0;
    uint32_t* out = made.GetBits(&bytes);
    std::vector<uint32_t> words(bytes / 4);
    std::memcpy(words.data(), pixels, bytes);
    Bitmap32_SwapRedBlue(words.data(), out, bytes / 4);
    bitmap.Assign(made);
}

CBitmap32::CBitmap32(int32_t width, int32_t height, uint32_t colour) {
    Allocate(std::max(width, 1), std::max(height, 1));
    if (!m_valid) return;
    std::fill(m_pixels, m_pixels + m_byteSize / 4, Bitmap32_FromEngineColour(colour));
}

CBitmap32::CBitmap32(IBitmap* bitmap, bool removeBackground, bool smooth, bool keepRows) {
    CBitmap32 made;
    if (keepRows) {
        made.InitFromBitmap(bitmap, removeBackground, smooth);
    } else {
        made.InitFromBitmapSized(bitmap, removeBackground, smooth);
    }
    Assign(made);
}

CBitmap32::~CBitmap32() { Release(); }

void CBitmap32::Release() {
    QK_FREE(m_pixels);
    m_pixels = nullptr;
    m_valid = false;
    m_width = m_height = 0;
    m_byteSize = 0;
}

void CBitmap32::Allocate(int32_t width, int32_t height) {
    Release();
    if (!Image_SizeAcceptable(width, height)) return;
    m_width = width;
    m_height = height;
    m_byteSize = uint32_t(width) * uint32_t(height) * 4;
    m_pixels = static_cast<uint32_t*>(QK_ALLOC_ZERO(m_byteSize));
    m_valid = true;
}

// 24- and 32-bit rows: each pixel's first three bytes are blue, green, red; alpha 255.
bool CBitmap32::InitConvert(IBitmap* bitmap) {
    const int32_t format = bitmap->GetFormat();
    const int32_t bytesPerPixel = format == kBitmapFormat24Bit ? 3 : 4;
    Allocate(bitmap->GetWidth(), bitmap->GetHeight());
    if (!m_valid) return false;
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* row = nullptr;
        int32_t pitch = 0;
        if (!bitmap->Lock(y, &row, &pitch) || pitch < m_width * bytesPerPixel) {
            Release();
            return false;
        }
        uint32_t* out = m_pixels + size_t(y) * m_width;
        for (int32_t x = 0; x < m_width; ++x) {
            const uint8_t* p = row + size_t(x) * bytesPerPixel;
            out[x] = kBitmap32Alpha | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
        bitmap->Unlock(row);
    }
    return true;
}

void CBitmap32::ApplyOptions(bool removeBackground, bool smooth) {
    if (!m_valid || !removeBackground) return;
    RemoveBackground();
    if (smooth) SmoothEdges();
}

void CBitmap32::InitFromBitmapSized(IBitmap* bitmap, bool removeBackground, bool smooth) {
    Release();
    if (bitmap == nullptr) return;
    const int32_t format = bitmap->GetFormat();
    if (format == kBitmapFormat24Bit || format == kBitmapFormat32Bit) {
        InitConvert(bitmap);
    } else {
        TBitmap converted;
        converted.Assign(bitmap);
        if (converted.GetFormat() == kBitmapFormat24Bit || converted.GetFormat() == kBitmapFormat32Bit) {
            InitConvert(&converted);
        }
    }
    ApplyOptions(removeBackground, smooth);
}

void CBitmap32::InitFromBitmap(IBitmap* bitmap, bool removeBackground, bool smooth) {
    Release();
    if (bitmap == nullptr || bitmap->GetFormat() != kBitmapFormat32Bit) return;
    Allocate(bitmap->GetWidth(), bitmap->GetHeight());
    if (!m_valid) return;
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* row = nullptr;
        int32_t pitch = 0;
        if (!bitmap->Lock(y, &row, &pitch) || pitch < m_width * 4) {
            Release();
            return;
        }
        std::memcpy(m_pixels + size_t(y) * m_width, row, size_t(m_width) * 4);
        bitmap->Unlock(row);
    }
    ApplyOptions(removeBackground, smooth);
}

void CBitmap32::InitCopy(const CBitmap32& other) { Assign(other); }

void CBitmap32::InitPart(const CBitmap32& other, int32_t x, int32_t y, int32_t width, int32_t height) {
    Release();
    if (!other.m_valid || x < 0 || y < 0 || width <= 0 || height <= 0 || int64_t(x) + width > other.m_width ||
        int64_t(y) + height > other.m_height) {
        return;
    }
    Allocate(width, height);
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(m_pixels + size_t(row) * width, other.m_pixels + size_t(y + row) * other.m_width + x,
                    size_t(width) * 4);
    }
}

void CBitmap32::Assign(const CBitmap32& other) {
    if (&other == this) return;
    Release();
    if (!other.m_valid) return;
    Allocate(other.m_width, other.m_height);
    if (m_valid) std::memcpy(m_pixels, other.m_pixels, m_byteSize);
}

void CBitmap32::RemoveBackground() {
    if (!m_valid) return;
    const uint32_t background = m_pixels[size_t(m_height - 1) * m_width] & 0xFFFFFFu;
    for (uint32_t i = 0; i < m_byteSize / 4; ++i) {
        if ((m_pixels[i] & 0xFFFFFFu) == background) m_pixels[i] &= 0xFFFFFFu;
    }
    BleedEdges();
}

// Transparent pixels take the colour of their first neighbour that is not fully transparent
// (left, right, above, below), so that filtering shows no fringe of the removed colour.
void CBitmap32::BleedEdges() {
    if (!m_valid) return;
    for (int32_t y = 0; y < m_height; ++y) {
        for (int32_t x = 0; x < m_width; ++x) {
            uint32_t& pixel = m_pixels[size_t(y) * m_width + x];
            if (Bitmap32_Alpha(pixel) != 0) continue;
            const int32_t neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[0] >= m_width || n[1] < 0 || n[1] >= m_height) continue;
                const uint32_t other = m_pixels[size_t(n[1]) * m_width + n[0]];
                if (Bitmap32_Alpha(other) == 0) continue;
                pixel = other & 0xFFFFFFu;
                break;
            }
        }
    }
}

void CBitmap32::SmoothEdges() {
    if (!m_valid) return;
    for (int32_t y = 0; y < m_height; ++y) {
        for (int32_t x = 0; x < m_width; ++x) {
            if (Bitmap32_Alpha(m_pixels[size_t(y) * m_width + x]) != 0) continue;
            for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, m_height - 1); ++ny) {
                for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, m_width - 1); ++nx) {
                    uint32_t& neighbour = m_pixels[size_t(ny) * m_width + nx];
                    if (Bitmap32_Alpha(neighbour) >= 32) neighbour -= 32u << 24;
                }
            }
        }
    }
}

BitmapRect CBitmap32::GetOpaqueBounds() const {
    if (!m_valid) return BitmapRect{0, 0, 0, 0};
    BitmapRect bounds{m_width - 1, m_height - 1, 0, 0};
    for (int32_t y = 0; y < m_height; ++y) {
        for (int32_t x = 0; x < m_width; ++x) {
            if (Bitmap32_Alpha(m_pixels[size_t(y) * m_width + x]) == 0) continue;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x);
            bounds.bottom = std::max(bounds.bottom, y);
        }
    }
    return bounds;
}

TBitmap* CBitmap32::ToTBitmap() const {
    if (!m_valid) return nullptr;
    TBitmap* bitmap = TBitmap_Create();
    bitmap->SetFormat(kBitmapFormat32Bit);
    bitmap->SetWidth(m_width);
    bitmap->SetHeight(m_height);
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* row = nullptr;
        if (!bitmap->Lock(y, &row, nullptr)) break;
        std::memcpy(row, m_pixels + size_t(y) * m_width, size_t(m_width) * 4);
    }
    return bitmap;
}

void CBitmap32::AlphaFromBitmap(const CBitmap32& other) {
    if (!m_valid || !other.m_valid) return;
    const int32_t width = std::min(m_width, other.m_width), height = std::min(m_height, other.m_height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t source = other.m_pixels[size_t(y) * other.m_width + x];
            const uint32_t brightness = ((source & 0xFFu) + (source >> 8 & 0xFFu) + (source >> 16 & 0xFFu)) / 3;
            uint32_t& pixel = m_pixels[size_t(y) * m_width + x];
            pixel = (pixel & 0xFFFFFFu) | std::min(Bitmap32_Alpha(pixel), brightness) << 24;
        }
    }
}

void CBitmap32::Resize(int32_t width, int32_t height) {
    if (!m_valid || (width == m_width && height == m_height) || !Image_SizeAcceptable(width, height)) return;
    CBitmap32 resized;
    resized.Allocate(width, height);
    if (!resized.m_valid) return;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t sourceY = int32_t(int64_t(y) * m_height / height);
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sourceX = int32_t(int64_t(x) * m_width / width);
            resized.m_pixels[size_t(y) * width + x] = m_pixels[size_t(sourceY) * m_width + sourceX];
        }
    }
    Assign(resized);
}
