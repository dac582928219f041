// A sprite's SPRT record.
//
// Record words (32-bit little-endian, offsets from the record): 0 name, 4 width, 8 height,
// 12 box left, 16 right, 20 bottom, 24 top, 28 remove background, 32 smooth, 36 preload,
// 40 box mode, 44 mask type, 48 x origin, 52 y origin, 56 frame count or -1. With -1 an extended
// header follows: 60 header version, 64 kind, then in version-2 games 68 playback speed (float),
// 72 speed type, 76 sequence offset (header version 2 on) and 80 nine-slice offset (version 3 on).
// A bitmap body is the frame count word (version-2 games, while the count is still 0), the
// frames' texture-page-item offsets, the mask count and the packed masks.
#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Animation/Sequence_Load.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "Platform/MemoryManager.h"

namespace {

// The largest side a sprite record may give: larger sprites cannot be drawn from one page.
constexpr int32_t kSpriteMaxSide = 16384;
constexpr uint32_t kSpritePlainHeaderSize = 60;
constexpr uint32_t kSpriteNineSliceWords = 10;

bool SpriteIsPageItem(const SpriteChunkContext& context, uint32_t offset) {
    return std::binary_search(context.pageItems, context.pageItems + context.pageItemCount, offset);
}

}  // namespace

std::string Sprite_FormatProblem(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

bool CSprite::LoadFromChunk(const SpriteChunkContext& context, uint32_t record, std::string& problem) {
    Clear();
    const GameFileImage& file = *context.file;
    if (!file.Holds(record, kSpritePlainHeaderSize)) {
        problem = Sprite_FormatProblem("has a record at %u that runs past the file", record);
        return false;
    }
    const auto word = [&](uint32_t position) { return static_cast<int32_t>(file.U32(record + position)); };
    const int32_t width = word(4);
    const int32_t height = word(8);
    if (width < 0 || height < 0 || width > kSpriteMaxSide || height > kSpriteMaxSide) {
        problem = Sprite_FormatProblem("has a size of %d x %d", width, height);
        return false;
    }
    m_width = width;
    m_height = height;
    m_bboxLeft = word(12);
    m_bboxRight = word(16);
    m_bboxBottom = word(20);
    m_bboxTop = word(24);
    m_removeBackground = word(28) != 0;
    m_smooth = word(32) != 0;
    m_preload = word(36) != 0;
    m_bboxMode = word(40);
    m_precise = word(44) == 1;
    m_rotatedRectMask = word(44) == 2;
    m_xOrigin = word(48);
    m_yOrigin = word(52);

    const int32_t frameWord = word(56);
    uint64_t body = kSpritePlainHeaderSize;
    uint32_t sequenceOffset = 0;
    uint32_t nineSliceOffset = 0;
    if (frameWord != -1) {
        if (frameWord < 0) {
            problem = Sprite_FormatProblem("has a frame count of %d", frameWord);
            Clear();
            return false;
        }
        m_frameCount = frameWord;
    } else {
        const uint32_t extendedSize = context.version2 ? 80 : 68;
        if (!file.Holds(record, extendedSize)) {
            problem = Sprite_FormatProblem("has an extended header that runs past the file");
            Clear();
            return false;
        }
        const uint32_t headerVersion = file.U32(record + 60);
        m_kind = word(64);
        body = 68;
        if (context.version2) {
            m_playbackSpeed = std::bit_cast<float>(file.U32(record + 68));
            m_playbackSpeedType = word(72);
            body = 76;
            if (headerVersion >= 2) {
                sequenceOffset = file.U32(record + 76);
                body = 80;
            }
            if (headerVersion >= 3) {
                if (!file.ReadU32(uint64_t{record} + 80, nineSliceOffset)) {
                    problem = Sprite_FormatProblem("has an extended header that runs past the file");
                    Clear();
                    return false;
                }
                body = 84;
            }
        }
    }

    switch (m_kind) {
        case SPRITE_KIND_BITMAP:
            if (!LoadBitmapBody(context, uint64_t{record} + body, problem)) {
                Clear();
                return false;
            }
            break;
        case SPRITE_KIND_VECTOR:
            if (!LoadVectorBody(context, uint64_t{record} + body, problem)) {
                Clear();
                return false;
            }
            break;
        case SPRITE_KIND_SKELETON:
            LoadSkeletonBody(context, uint64_t{record} + body, record);
            break;
        default:
            problem = Sprite_FormatProblem("has sprite kind %d", m_kind);
            Clear();
            return false;
    }

    // The sprite's own sequence (frames and broadcast messages); the sprite keeps its origin.
    if (sequenceOffset != 0) {
        const char* sequenceProblem = nullptr;
        m_sequence = Sequence_ReadStandalone(file, sequenceOffset, sequenceProblem);
        if (m_sequence == nullptr) {
            problem = Sprite_FormatProblem("has a sequence that %s", sequenceProblem);
            Clear();
            return false;
        }
    }
    if (nineSliceOffset != 0) {
        if (!file.Holds(nineSliceOffset, kSpriteNineSliceWords * 4)) {
            problem = Sprite_FormatProblem("has nine-slice data at %u outside the file", nineSliceOffset);
            Clear();
            return false;
        }
        const auto nineSliceWord = [&](uint32_t i) { return static_cast<int32_t>(file.U32(nineSliceOffset + i * 4)); };
        auto* nineSlice = new CNineSliceData();
        nineSlice->m_left = nineSliceWord(0);
        nineSlice->m_top = nineSliceWord(1);
        nineSlice->m_right = nineSliceWord(2);
        nineSlice->m_bottom = nineSliceWord(3);
        nineSlice->m_enabled = nineSliceWord(4) != 0;
        for (int32_t i = 0; i < NINESLICE_MODE_COUNT; ++i) nineSlice->m_tileModes[i] = nineSliceWord(5 + i);
        nineSlice->m_dirty = true;
        SetNineSlice(nineSlice);
    }
    return true;
}

// A version word; from version 8 an entry count and that many texture-page-item offsets (0 =
// none), which the block's bitmaps and gradients name by index; then the vector data block, which
// runs on to the end of the file at most.
bool CSprite::LoadVectorBody(const SpriteChunkContext& context, uint64_t position, std::string& problem) {
    const GameFileImage& file = *context.file;
    int32_t version = 0;
    if (!file.ReadS32(position, version)) {
        problem = Sprite_FormatProblem("has a vector version that runs past the file");
        return false;
    }
    position += 4;
    std::vector<TexturePageEntry*> entries;
    if (version >= 8) {
        int32_t count = 0;
        if (!file.ReadS32(position, count) || count < 0 ||
            !file.Holds(position + 4, uint64_t{static_cast<uint32_t>(count)} * 4)) {
            problem = Sprite_FormatProblem("has %d vector texture entries that run past the file", count);
            return false;
        }
        position += 4;
        for (int32_t i = 0; i < count; ++i, position += 4) {
            const uint32_t entry = file.U32(static_cast<uint32_t>(position));
            if (entry != 0 && !SpriteIsPageItem(context, entry)) {
                problem = Sprite_FormatProblem("vector entry %d names offset %u, which is not a texture-page item",
                                               i, entry);
                return false;
            }
            entries.push_back(entry == 0 ? nullptr : reinterpret_cast<TexturePageEntry*>(file.Base() + entry));
        }
    }
    m_vectorFromGameData = true;
    std::string vectorProblem;
    if (!LoadVector(file.Base() + position, static_cast<uint32_t>(file.Size() - position), m_xOrigin, m_yOrigin,
                    vectorProblem)) {
        problem = vectorProblem;
        return false;
    }
    m_vector->entries = std::move(entries);
    return true;
}

bool CSprite::LoadBitmapBody(const SpriteChunkContext& context, uint64_t position, std::string& problem) {
    const GameFileImage& file = *context.file;
    int32_t frameCount = m_frameCount;
    if (context.version2 && frameCount == 0) {
        if (!file.ReadS32(position, frameCount)) {
            problem = Sprite_FormatProblem("has a frame count that runs past the file");
            return false;
        }
        position += 4;
        if (frameCount < 0) {
            problem = Sprite_FormatProblem("has a frame count of %d", frameCount);
            return false;
        }
    }
    if (!file.Holds(position, uint64_t{static_cast<uint32_t>(frameCount)} * 4 + 4)) {
        problem = Sprite_FormatProblem("has %d frames that run past the file", frameCount);
        return false;
    }
    if (frameCount > 0) {
        m_entries = static_cast<TexturePageEntry**>(QK_ALLOC_ZERO(sizeof(TexturePageEntry*) * frameCount));
    }
    for (int32_t frame = 0; frame < frameCount; ++frame) {
        const uint32_t entry = file.U32(static_cast<uint32_t>(position));
        position += 4;
        if (entry == 0) continue;
        if (!SpriteIsPageItem(context, entry)) {
            problem = Sprite_FormatProblem("frame %d names offset %u, which is not a texture-page item", frame, entry);
            return false;
        }
        m_entries[frame] = reinterpret_cast<TexturePageEntry*>(file.Base() + entry);
    }
    m_frameCount = frameCount;

    const int32_t maskCount = static_cast<int32_t>(file.U32(static_cast<uint32_t>(position)));
    position += 4;
    if (maskCount < 0) {
        problem = Sprite_FormatProblem("has a mask count of %d", maskCount);
        return false;
    }
    if (maskCount > 0) {
        const uint64_t maskBytes = uint64_t{static_cast<uint32_t>(maskCount)} * static_cast<uint64_t>(m_height) *
                                   ((static_cast<uint64_t>(m_width) + 7) / 8);
        if (!file.Holds(position, maskBytes)) {
            problem = Sprite_FormatProblem("has %d masks that run past the file", maskCount);
            return false;
        }
        m_maskData = file.Base() + position;
    }
    m_fileMaskCount = maskCount;
    m_masksPerFrame = maskCount == frameCount;
    ComputeCullRadius();
    return true;
}
