// The SPRT chunk.
#include "tools/datafile/DataFile_Sprite.h"

#include <bit>

#include "engine/Files/Animation/SkeletonAnimation_Scramble.h"
#include "tools/datafile/DataFile.h"

namespace datafile::detail {

namespace {

std::vector<uint8_t> SpriteScrambledText(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    SkeletonScramble_Apply(bytes.data(), bytes.size());
    return bytes;
}

void SpriteWriteSkeleton(ChunkData& chunk, const SkeletonBodyDesc& skeleton) {
    chunk.U32(skeleton.version);
    chunk.U32(static_cast<uint32_t>(skeleton.json.size()));
    chunk.U32(static_cast<uint32_t>(skeleton.atlas.size()));
    if (skeleton.version <= 1) {
        if (skeleton.pages.size() != 1) throw WriteError("a skeleton of version 0 or 1 holds exactly one page");
        const SkeletonPageDesc& page = skeleton.pages[0];
        chunk.U32(static_cast<uint32_t>(page.bytes.size()));
        chunk.S32(page.width);
        chunk.S32(page.height);
        chunk.Append(SpriteScrambledText(skeleton.json));
        chunk.Append(SpriteScrambledText(skeleton.atlas));
        chunk.Append(page.bytes);
    } else {
        chunk.U32(static_cast<uint32_t>(skeleton.pages.size()));
        chunk.Append(SpriteScrambledText(skeleton.json));
        chunk.Append(SpriteScrambledText(skeleton.atlas));
        for (const SkeletonPageDesc& page : skeleton.pages) {
            chunk.S32(page.width);
            chunk.S32(page.height);
            chunk.U32(static_cast<uint32_t>(page.bytes.size()));
            chunk.Append(page.bytes);
        }
    }
    chunk.Align4();
}

void SpriteWriteVector(ChunkData& chunk, const VectorBodyDesc& body, size_t texturePageItemCount) {
    chunk.U32(body.version);
    if (body.version >= 8) {
        chunk.U32(static_cast<uint32_t>(body.entries.size()));
        for (int32_t item : body.entries) {
            if (item < 0) {
                chunk.U32(0);
            } else {
                chunk.Address("TPAG", TexturePageItemPosition(texturePageItemCount, static_cast<size_t>(item)));
            }
        }
    }
    chunk.Append(BuildVectorBlock(body.block));
}

void SpriteWriteMasks(ChunkData& chunk, const SpriteDesc& sprite) {
    const size_t rowBytes = (static_cast<size_t>(sprite.width) + 7) / 8;
    for (const std::vector<uint8_t>& mask : sprite.masks) {
        std::vector<uint8_t> packed(rowBytes * static_cast<size_t>(sprite.height), 0);
        for (int32_t y = 0; y < sprite.height; ++y) {
            for (int32_t x = 0; x < sprite.width; ++x) {
                const size_t pixel = static_cast<size_t>(y) * sprite.width + x;
                if (pixel < mask.size() && mask[pixel] != 0) {
                    packed[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                }
            }
        }
        chunk.Append(packed);
    }
    chunk.Align4();
}

}  // namespace

ChunkData BuildSprites(const std::vector<SpriteDesc>& sprites, bool version2, size_t texturePageItemCount,
                       StringPool& pool) {
    ChunkData chunk("SPRT");
    // Sequence records align their keyframe lists to 4 from the start of the file.
    chunk.MarkFileAligned();
    chunk.U32(static_cast<uint32_t>(sprites.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < sprites.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteDesc& sprite = sprites[i];
        if (sprite.empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "SPRT", chunk.Size());
        chunk.OptionalText(pool, sprite.name);
        for (int32_t value : {sprite.width, sprite.height, sprite.bboxLeft, sprite.bboxRight, sprite.bboxBottom,
                              sprite.bboxTop}) {
            chunk.S32(value);
        }
        chunk.U32(sprite.removeBackground);
        chunk.U32(sprite.smooth);
        chunk.U32(sprite.preload);
        for (int32_t value : {sprite.bboxMode, sprite.maskType, sprite.xOrigin, sprite.yOrigin}) chunk.S32(value);
        uint32_t nineSliceField = 0;
        uint32_t sequenceField = 0;
        bool frameCountWord = version2 && sprite.frames.empty();
        if (!sprite.headerVersion) {
            chunk.S32(static_cast<int32_t>(sprite.frames.size()));
        } else {
            const uint32_t version = *sprite.headerVersion;
            chunk.S32(-1);
            chunk.U32(version);
            chunk.S32(sprite.kind);
            if (version2) {
                chunk.U32(std::bit_cast<uint32_t>(sprite.playbackSpeed));
                chunk.S32(sprite.playbackSpeedType);
                if (version >= 2) {
                    sequenceField = chunk.Size();
                    chunk.U32(0);  // no sequence unless one is written below
                }
                if (version >= 3) {
                    nineSliceField = chunk.Size();
                    chunk.U32(0);
                }
            }
            frameCountWord = version2;
            // Older games start an extended header's frame count at 0 and read no count word.
            if (!version2 && !sprite.frames.empty()) {
                throw WriteError("an extended sprite header holds frames only in version-2 games");
            }
        }
        if (sprite.kind == 0) {
            if (frameCountWord) chunk.S32(static_cast<int32_t>(sprite.frames.size()));
            for (int32_t item : sprite.frames) {
                if (item < 0) {
                    chunk.U32(0);
                } else {
                    chunk.Address("TPAG", TexturePageItemPosition(texturePageItemCount, static_cast<size_t>(item)));
                }
            }
            chunk.U32(static_cast<uint32_t>(sprite.masks.size()));
            SpriteWriteMasks(chunk, sprite);
        }
        if (sprite.kind == 1 && sprite.vector) SpriteWriteVector(chunk, *sprite.vector, texturePageItemCount);
        if (sprite.kind == 2 && sprite.skeleton) SpriteWriteSkeleton(chunk, *sprite.skeleton);
        if (sprite.nineSlice && nineSliceField != 0) {
            chunk.AddressAt(nineSliceField, "SPRT", chunk.Size());
            const NineSliceDesc& nineSlice = *sprite.nineSlice;
            for (int32_t value : {nineSlice.left, nineSlice.top, nineSlice.right, nineSlice.bottom}) chunk.S32(value);
            chunk.U32(nineSlice.enabled ? 1 : 0);
            for (int32_t mode : nineSlice.tileModes) chunk.S32(mode);
        }
        if (sprite.sequence && sequenceField != 0) {
            chunk.Align4();
            chunk.AddressAt(sequenceField, "SPRT", chunk.Size());
            WriteSequenceRecord(chunk, *sprite.sequence, pool);
        }
    }
    return chunk;
}

}  // namespace datafile::detail
