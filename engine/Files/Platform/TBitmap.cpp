#include "Files/Platform/TBitmap.h"

#include <cstring>
#include <vector>

#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kBitmapInfoHeaderSize = 40;
constexpr uint32_t kBitmapPrefixSize = 12;
constexpr uint16_t kBitmapMagic = 0x4D42;  // "BM"

uint32_t BitmapBlock_Word(const uint8_t* block, uint32_t at) {
    uint32_t value;
    std::memcpy(&value, block + at, 4);
    return value;
}

uint16_t BitmapBlock_Half(const uint8_t* block, uint32_t at) {
    uint16_t value;
    std::memcpy(&value, block + at, 2);
    return value;
}

void BitmapBlock_PutWord(uint8_t* block, uint32_t at, uint32_t value) { std::memcpy(block + at, &value, 4); }

void BitmapBlock_PutHalf(uint8_t* block, uint32_t at, uint16_t value) { std::memcpy(block + at, &value, 2); }

int32_t BitmapFormat_FromBits(uint32_t bits) {
    switch (bits) {
        case 1: return 1;
        case 4: return 2;
        case 8: return 3;
        case 15: return 4;
        case 16: return 5;
        case 24: return 6;
        default: return kBitmapFormat32Bit;
    }
}

uint16_t BitmapFormat_Bits(int32_t format) {
    static const uint16_t kBits[8] = {32, 1, 4, 8, 15, 16, 24, 32};
    return (format >= 1 && format <= 7) ? kBits[format] : 32;
}

int64_t BitmapFormat_RowBytes(int32_t format, int64_t width) {
    switch (format) {
        case 1: return width / 8;
        case 2: return width / 2;
        case 3: return width;
        case 4:
        case 5: return width * 2;
        case 6: return width * 3;
        default: return width * 4;
    }
}

// A block with its pixels at offset 52: the prefix and information header filled in.
uint8_t* BitmapBlock_Make(int32_t width, int32_t height, int32_t format, uint32_t pixelBytes, uint32_t* size) {
    *size = kBitmapBlockHeaderSize + pixelBytes;
    auto* block = static_cast<uint8_t*>(QK_ALLOC_ZERO(*size));
    BitmapBlock_PutWord(block, 0, *size);
    BitmapBlock_PutWord(block, 8, kBitmapBlockHeaderSize);
    BitmapBlock_PutWord(block, 12, kBitmapInfoHeaderSize);
    BitmapBlock_PutWord(block, 16, uint32_t(width));
    BitmapBlock_PutWord(block, 20, uint32_t(height));
    BitmapBlock_PutHalf(block, 24, 1);
    BitmapBlock_PutHalf(block, 26, BitmapFormat_Bits(format));
    return block;
}

}  // namespace

TBitmap* TBitmap_Create() { return new TBitmap; }

TBitmap::~TBitmap() { QK_FREE(m_block); }

void TBitmap::RecomputePitch() {
    const int64_t row = BitmapFormat_RowBytes(m_format, m_width);
    m_pitch = int32_t(m_fileBlock ? (row + 3) & ~int64_t(3) : row);
}

void TBitmap::SetWidth(int32_t width) {
    m_width = width;
    ++m_changes;
    RecomputePitch();
}

void TBitmap::SetHeight(int32_t height) {
    m_height = height;
    ++m_changes;
    RecomputePitch();
}

void TBitmap::SetFormat(int32_t format) {
    m_format = format;
    ++m_changes;
    RecomputePitch();
}

void TBitmap::Free() {
    QK_FREE(m_block);
    m_block = nullptr;
    m_data = nullptr;
    m_blockSize = 0;
    ++m_changes;
}

bool TBitmap::Lock(int32_t row, uint8_t** rowPointer, int32_t* pitch) {
    if (m_block == nullptr) {
        if (m_width <= 0 || m_height <= 0 || !Image_SizeAcceptable(m_width, m_height)) return false;
        m_fileBlock = false;
        RecomputePitch();
        m_block = BitmapBlock_Make(m_width, m_height, m_format, uint32_t(m_pitch) * uint32_t(m_height), &m_blockSize);
        m_data = m_block + kBitmapBlockHeaderSize;
    }
    if (row < 0 || row >= m_height || m_pitch < 0) return false;
    // The size may have changed since the block was made: never hand out a row past it.
    const uint64_t end = uint64_t(m_data - m_block) + uint64_t(row + 1) * uint64_t(m_pitch);
    if (end > m_blockSize) return false;
    if (rowPointer != nullptr) *rowPointer = m_data + size_t(row) * size_t(m_pitch);
    if (pitch != nullptr) *pitch = m_pitch;
    return true;
}

// The header of a block read from a BMP file: data at block + offset - 2, rows padded to 4
// bytes. False when the header names sizes or a data range outside the block.
bool TBitmap::ParseFileBlock() {
    if (m_blockSize < kBitmapBlockHeaderSize) return false;
    const uint32_t offset = BitmapBlock_Word(m_block, 8);
    const int32_t width = int32_t(BitmapBlock_Word(m_block, 16)), height = int32_t(BitmapBlock_Word(m_block, 20));
    if (!Image_SizeAcceptable(width, height) || offset < kBitmapBlockHeaderSize + 2) return false;
    m_width = width;
    m_height = height;
    m_format = BitmapFormat_FromBits(BitmapBlock_Half(m_block, 26));
    m_fileBlock = true;
    RecomputePitch();
    const uint64_t start = uint64_t(offset) - 2;
    if (start > m_blockSize || uint64_t(m_pitch) * uint64_t(height) > m_blockSize - start) return false;
    m_data = m_block + start;
    return true;
}

// Palette entries (blue, green, red, reserved) follow the information header; an index whose
// entry lies outside the block reads as black.
void TBitmap::ConvertPaletteToRgb32() {
    uint32_t size = 0;
    const uint32_t pixels = uint32_t(m_width) * uint32_t(m_height);
    uint8_t* block = BitmapBlock_Make(m_width, m_height, kBitmapFormat32Bit, pixels * 4, &size);
    const uint8_t* palette = m_block + kBitmapPrefixSize + kBitmapInfoHeaderSize;
    const uint64_t paletteBytes = uint64_t(m_data - palette);
    uint8_t* out = block + kBitmapBlockHeaderSize;
    for (int32_t y = 0; y < m_height; ++y) {
        const uint8_t* row = m_data + size_t(y) * size_t(m_pitch);
        for (int32_t x = 0; x < m_width; ++x, out += 4) {
            const uint32_t entry = uint32_t(row[x]) * 4;
            if (entry + 4 <= paletteBytes) std::memcpy(out, palette + entry, 3);
            out[3] = 0xFF;
        }
    }
    QK_FREE(m_block);
    m_block = block;
    m_blockSize = size;
    m_data = block + kBitmapBlockHeaderSize;
    m_format = kBitmapFormat32Bit;
    m_fileBlock = false;
    RecomputePitch();
}

void TBitmap::LoadFromStream(CStream* stream) {
    Free();
    m_width = m_height = 0;
    if (stream == nullptr || stream->Remaining() <= 0) return;
    uint16_t magic = 0;
    if (stream->Read(&magic, 2) != 2 || magic != kBitmapMagic) return;
    const int64_t rest = stream->Remaining();
    if (rest <= 0 || rest > int64_t(UINT32_MAX / 2)) return;
    m_block = static_cast<uint8_t*>(QK_ALLOC(uint32_t(rest)));
    m_blockSize = uint32_t(stream->Read(m_block, rest));
    if (!ParseFileBlock()) {
        Free();
        m_width = m_height = 0;
        return;
    }
    // BMP rows run from the bottom: turn them.
    std::vector<uint8_t> swap(static_cast<size_t>(m_pitch));
    for (int32_t top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = m_data + size_t(top) * size_t(m_pitch);
        uint8_t* b = m_data + size_t(bottom) * size_t(m_pitch);
        std::memcpy(swap.data(), a, swap.size());
        std::memcpy(a, b, swap.size());
        std::memcpy(b, swap.data(), swap.size());
    }
    if (m_format == kBitmapFormat8Bit) ConvertPaletteToRgb32();
    ++m_changes;
}

void TBitmap::Assign(const IBitmap* other) {
    Free();
    if (other == nullptr) return;
    m_width = other->GetWidth();
    m_height = other->GetHeight();
    m_format = other->GetFormat();
    const auto* source = dynamic_cast<const TBitmap*>(other);
    if (source != nullptr && source->m_block != nullptr) {
        m_block = static_cast<uint8_t*>(QK_ALLOC(source->m_blockSize));
        std::memcpy(m_block, source->m_block, source->m_blockSize);
        m_blockSize = source->m_blockSize;
        m_data = m_block + (source->m_data - source->m_block);
        m_fileBlock = source->m_fileBlock;
    }
    RecomputePitch();
    ++m_changes;
}

void TBitmap::Attach(uint8_t* block, uint32_t size) {
    Free();
    m_width = m_height = 0;
    if (block == nullptr) return;
    m_block = block;
    m_blockSize = size;
    const uint32_t offset = size >= kBitmapBlockHeaderSize ? BitmapBlock_Word(block, 8) : 0;
    const int32_t width = size >= kBitmapBlockHeaderSize ? int32_t(BitmapBlock_Word(block, 16)) : 0;
    const int32_t height = size >= kBitmapBlockHeaderSize ? int32_t(BitmapBlock_Word(block, 20)) : 0;
    const bool fits = Image_SizeAcceptable(width, height) && offset <= size &&
                      uint64_t(width) * uint64_t(height) * 4 <= size - offset;
    if (!fits) {
        Free();
        return;
    }
    m_data = block + offset;
    m_width = width;
    m_height = height;
    m_format = kBitmapFormat32Bit;
    m_fileBlock = false;
    m_pitch = width * 4;
}

// ------------------------------------------------------------------------------------------------

BitmapLoader::BitmapLoader(const uint8_t* pixels, int32_t width, int32_t height) {
    if (pixels == nullptr || !Image_SizeAcceptable(width, height)) return;
    const uint32_t bytes = uint32_t(width) * uint32_t(height) * 4;
    m_block = BitmapBlock_Make(width, height, kBitmapFormat32Bit, bytes, &m_blockSize);
    std::memcpy(m_block + kBitmapBlockHeaderSize, pixels, bytes);
    m_count = 1;
}

BitmapLoader::~BitmapLoader() { QK_FREE(m_block); }

IBitmap* BitmapLoader::GetBitmap(int32_t index) const {
    if (index < 0 || index >= m_count || m_block == nullptr) return nullptr;
    auto* copy = static_cast<uint8_t*>(QK_ALLOC(m_blockSize));
    std::memcpy(copy, m_block, m_blockSize);
    TBitmap* bitmap = TBitmap_Create();
    bitmap->Attach(copy, m_blockSize);
    return bitmap;
}
