// Description and builder of the SPRT chunk.
//
// SPRT: u32 count, count offsets of sprite records (0 = empty slot). A record is 32-bit words:
// name (text offset), width, height, box left, right, bottom, top, remove background, smooth,
// preload, box mode, mask type, x origin, y origin, then the frame count, or -1 and an extended
// header {header version, kind, and in version-2 games playback speed (f32), speed type, from
// header version 2 a sequence offset (0, or a sequence record after the body) and from version 3 a nine-slice offset}. A
// bitmap body follows: in version-2 games while the frame count is still 0 a frame count word,
// one texture-page-item offset per frame (0 = none), the mask count and the masks, each height
// rows of (width + 7) / 8 bytes with the first pixel in the top bit. Nine-slice data (ten words:
// left, top, right, bottom, enabled, five tile modes) follows the record. A skeletal body (kind
// 2) is the skeleton version, the JSON and atlas text lengths, then for versions 0 and 1 the one
// page's byte length, width and height, the two texts and the page bytes; for version 2 the page
// count, the two texts and per page width, height, byte length and bytes. The texts are stored
// scrambled with the engine's key stream. A vector body (kind 1) is a version word, from version
// 8 an entry count and that many texture-page-item offsets, then the vector data block
// (DataFile_VectorSprite.h). Values are written as given, so tests can describe damaged sprites
// too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"
#include "tools/datafile/DataFile_Sequence.h"
#include "tools/datafile/DataFile_VectorSprite.h"

namespace datafile {

struct NineSliceDesc {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool enabled = true;
    std::array<int32_t, 5> tileModes{};  // left, top, right, bottom, centre
};

struct SkeletonPageDesc {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;  // width x height x 4 bytes R, G, B, A, or an encoded image
};

struct SkeletonBodyDesc {
    uint32_t version = 2;  // 0 and 1 hold exactly one page
    std::string json, atlas;
    std::vector<SkeletonPageDesc> pages;
};

struct SpriteDesc {
    bool empty = false;  // an empty slot (offset 0)
    std::optional<std::string> name;
    int32_t width = 1, height = 1;
    int32_t bboxLeft = 0, bboxRight = 0, bboxBottom = 0, bboxTop = 0;
    uint32_t removeBackground = 1, smooth = 0, preload = 1;
    int32_t bboxMode = 0;
    int32_t maskType = 0;  // 1 precise, 2 rotated rectangle
    int32_t xOrigin = 0, yOrigin = 0;
    std::optional<uint32_t> headerVersion;  // set: the extended header of that version
    int32_t kind = 0;                       // extended header only
    float playbackSpeed = 30.0f;            // version-2 games, extended header
    int32_t playbackSpeedType = 0;
    std::vector<int32_t> frames;  // texture-page-item index of each frame, -1 for none
    std::vector<std::vector<uint8_t>> masks;  // width x height bytes each, non-zero = solid
    std::optional<NineSliceDesc> nineSlice;  // written with header version 3 or later
    std::optional<SequenceDesc> sequence;    // written with header version 2 or later
    std::optional<SkeletonBodyDesc> skeleton;  // the body of a kind-2 sprite
    std::optional<VectorBodyDesc> vector;      // the body of a kind-1 sprite
};

namespace detail {
// Where TPAG item `index` of `count` lies inside the TPAG chunk.
inline uint32_t TexturePageItemPosition(size_t count, size_t index) {
    return static_cast<uint32_t>(4 + 4 * count + 22 * index);
}
ChunkData BuildSprites(const std::vector<SpriteDesc>& sprites, bool version2, size_t texturePageItemCount,
                       StringPool& pool);
}  // namespace detail

}  // namespace datafile
