// The platform bitmap: IBitmap holds a BMP-style block (a 12-byte prefix, a 40-byte information
// header, then rows of pixels from the top) and reads BMP streams; IBitmapLoader hands out
// bitmaps, and BitmapLoader wraps one block of 32-bit pixels.
//
// Block words (little-endian): +0 size, +4 reserved, +8 data offset, +12 header size (40),
// +16 width, +20 height, +24 planes (16 bits), +26 bits per pixel (16 bits), +28 compression.
// A block read from a BMP file is the file without its two magic bytes, so its data offset counts
// those two bytes; blocks made here have their pixels at offset 52.
#pragma once

#include <cstdint>

class CStream;

// Pixel formats: 1 (1 bit per pixel), 2 (4 bits), 3 (8 bits, palette), 4 (15 bits), 5 (16 bits),
// 6 (24 bits), 7 (32 bits).
constexpr int32_t kBitmapFormat8Bit = 3;
constexpr int32_t kBitmapFormat24Bit = 6;
constexpr int32_t kBitmapFormat32Bit = 7;
constexpr uint32_t kBitmapBlockHeaderSize = 52;

class IBitmap {
public:
    virtual ~IBitmap() = default;
    virtual void LoadFromStream(CStream* stream) = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual int32_t GetWidth() const = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void SetFormat(int32_t format) = 0;
    virtual int32_t GetFormat() const = 0;
    // A pointer to a row (from the top) and the pitch; a bitmap without a block gets one.
    virtual bool Lock(int32_t row, uint8_t** rowPointer, int32_t* pitch) = 0;
    virtual void Unlock(uint8_t* pointer) = 0;
    virtual void Assign(const IBitmap* other) = 0;
    virtual void Free() = 0;
    virtual int32_t GetReserved() const = 0;
    // Takes a block of 32-bit pixels made by BitmapLoader as its own.
    virtual void Attach(uint8_t* block, uint32_t size) = 0;
};

class TBitmap : public IBitmap {
public:
    TBitmap() = default;
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // Reads a BMP ("BM" first); anything else, or a header pointing outside its block, leaves
    // the bitmap empty. Rows are turned to run from the top; 8-bit palette images become 32-bit.
    void LoadFromStream(CStream* stream) override;
    void SetWidth(int32_t width) override;
    int32_t GetWidth() const override { return m_width; }
    void SetHeight(int32_t height) override;
    int32_t GetHeight() const override { return m_height; }
    void SetFormat(int32_t format) override;
    int32_t GetFormat() const override { return m_format; }
    bool Lock(int32_t row, uint8_t** rowPointer, int32_t* pitch) override;
    void Unlock(uint8_t*) override {}
    void Assign(const IBitmap* other) override;
    void Free() override;
    int32_t GetReserved() const override { return m_reserved; }
    void Attach(uint8_t* block, uint32_t size) override;

    int32_t GetChangeCount() const { return m_changes; }
    const uint8_t* GetBlock() const { return m_block; }
    uint32_t GetBlockSize() const { return m_blockSize; }
    int32_t GetPitch() const { return m_pitch; }

private:
    void RecomputePitch();
    bool ParseFileBlock();
    void ConvertPaletteToRgb32();

    uint8_t* m_block = nullptr;  // owned
    int32_t m_reserved = 0;
    uint8_t* m_data = nullptr;   // the first row
    uint32_t m_blockSize = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_pitch = 0;
    int32_t m_changes = -1;
    int32_t m_format = kBitmapFormat32Bit;
    bool m_fileBlock = false;    // rows padded to 4 bytes as in BMP files
};

// A new TBitmap: no block, format 7, 0 x 0.
TBitmap* TBitmap_Create();

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    virtual bool IsAnimated() const = 0;
    virtual int32_t GetCount() const = 0;
    // A new bitmap (the caller deletes it), null past the count.
    virtual IBitmap* GetBitmap(int32_t index) const = 0;
};

class BitmapLoader : public IBitmapLoader {
public:
    // A block of the width x height 32-bit pixels (bytes B, G, R, A, rows from the top).
    BitmapLoader(const uint8_t* pixels, int32_t width, int32_t height);
    ~BitmapLoader() override;
    BitmapLoader(const BitmapLoader&) = delete;
    BitmapLoader& operator=(const BitmapLoader&) = delete;

    bool IsAnimated() const override { return false; }
    int32_t GetCount() const override { return m_count; }
    IBitmap* GetBitmap(int32_t index) const override;

private:
    uint8_t* m_block = nullptr;
    uint32_t m_blockSize = 0;
    int32_t m_count = 0;
};
