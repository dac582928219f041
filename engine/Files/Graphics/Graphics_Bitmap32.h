// CBitmap32: the engine's working image, 32-bit words 0xAARRGGBB (bytes blue, green, red, alpha
// in memory), rows from the top. Sprites (masks, boxes, strips, merging), backgrounds and
// textures are made from it. Decoded images and texture pixels are bytes red, green, blue,
// alpha instead: Bitmap32_FromRGBA and ToRGBA convert at each crossing.
#pragma once

#include <cstdint>

class IBitmap;
class TBitmap;

struct BitmapRect {
    int32_t left, top, right, bottom;
};

class CBitmap32 {
public:
    CBitmap32() = default;
    // A width x height bitmap of the colour (0xBBGGRR) with alpha 255; sizes below 1 become 1.
    CBitmap32(int32_t width, int32_t height, uint32_t colour);
    // From a platform bitmap: keepRows copies 32-bit rows as they are (alpha kept), otherwise
    // 24- and 32-bit pixels are converted with alpha 255. removeBackground makes the colour of
    // the bottom-left pixel transparent; smooth then softens the edges next to it.
    CBitmap32(IBitmap* bitmap, bool removeBackground, bool smooth, bool keepRows);
    virtual ~CBitmap32();
    CBitmap32(const CBitmap32&) = delete;
    CBitmap32& operator=(const CBitmap32&) = delete;

    void InitFromBitmapSized(IBitmap* bitmap, bool removeBackground, bool smooth);
    void InitFromBitmap(IBitmap* bitmap, bool removeBackground, bool smooth);
    void InitCopy(const CBitmap32& other);
    // Valid only when the other is valid and the rectangle lies within it.
    void InitPart(const CBitmap32& other, int32_t x, int32_t y, int32_t width, int32_t height);
    void Assign(const CBitmap32& other);

    void RemoveBackground();
    void BleedEdges();
    void SmoothEdges();

    // The smallest rectangle holding every pixel whose alpha is not 0; all zero for an invalid
    // bitmap; a fully transparent one keeps the inverted start (width - 1, height - 1, 0, 0).
    BitmapRect GetOpaqueBounds() const;
    // A new format-7 TBitmap of the pixels (the caller deletes it); null when invalid.
    TBitmap* ToTBitmap() const;
    // Each alpha becomes the smaller of itself and the other pixel's brightness (the truncated
    // mean of its colour bytes), over the area both cover.
    void AlphaFromBitmap(const CBitmap32& other);
    // Nearest-pixel resampling.
    void Resize(int32_t width, int32_t height);

    uint32_t* GetBits(uint32_t* byteSize) const {
        if (byteSize != nullptr) *byteSize = m_byteSize;
        return m_pixels;
    }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool IsValid() const { return m_valid; }

private:
    void Allocate(int32_t width, int32_t height);
    void Release();
    bool InitConvert(IBitmap* bitmap);
    void ApplyOptions(bool removeBackground, bool smooth);

    bool m_valid = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_byteSize = 0;
    uint32_t* m_pixels = nullptr;
};

// Conversions between decoded pixels (bytes R, G, B, A) and CBitmap32 words (bytes B, G, R, A):
// the red and blue bytes trade places.
void Bitmap32_SwapRedBlue(const uint32_t* in, uint32_t* out, uint32_t count);
// A bitmap of decoded pixels; invalid for null pixels or sizes out of range.
void Bitmap32_FromRGBA(CBitmap32& bitmap, const uint8_t* pixels, int32_t width, int32_t height);
