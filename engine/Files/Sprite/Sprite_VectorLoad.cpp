// Reading a vector sprite's data block, decoding its bitmaps and making its gradient textures.
//
// The block is 32-bit little-endian words: a header (JPEG-tables length, version from the
// negative form on), the items (shapes and bitmaps), the timeline, its frames of display objects
// and the run-length collision masks. The block may come from a vector file, so every count is
// checked against the bytes left and every index against its array before anything is kept.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Value.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kVectorBlockDefaultVersion = 4;
constexpr int32_t kVectorMaxSide = 16384;
// Decoded masks are width x height bytes each; more than this in all is not a sprite.
constexpr uint64_t kVectorMaxMaskBytes = uint64_t{1} << 30;
constexpr int32_t kVectorGradientRadialSide = 64;
constexpr int32_t kVectorGradientLinearWidth = 256;

// Reads words and byte runs from the block, never past its end: the first read that would
// fail marks the reader failed and answers 0 from then on.
class VectorBlockReader {
public:
    VectorBlockReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}

    bool Failed() const { return m_failed; }
    uint32_t Position() const { return m_position; }
    uint64_t Remaining() const { return m_failed ? 0 : m_size - m_position; }

    int32_t Word() {
        if (m_failed || m_size - m_position < 4) return Fail();
        int32_t value;
        std::memcpy(&value, m_data + m_position, 4);
        m_position += 4;
        return value;
    }
    float Float() {
        const int32_t bits = Word();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    uint32_t Colour() { return static_cast<uint32_t>(Word()); }
    uint16_t Index() { return static_cast<uint16_t>(static_cast<uint32_t>(Word()) & 0xFFFFu); }

    // `length` bytes, then padding to a multiple of 4 when asked; null when they are not there.
    const uint8_t* Bytes(uint64_t length, bool padded) {
        const uint64_t taken = padded ? (length + 3) & ~uint64_t{3} : length;
        if (m_failed || taken > m_size - m_position) {
            Fail();
            return nullptr;
        }
        const uint8_t* start = m_data + m_position;
        m_position += static_cast<uint32_t>(taken);
        return start;
    }
    // A count of records of at least `bytesEach` bytes: false (the reader failed) when it is
    // negative or the records cannot all be in what is left.
    bool Count(int32_t count, uint64_t bytesEach) {
        if (m_failed) return false;
        if (count < 0 || uint64_t(count) * bytesEach > Remaining()) return FailCount(count);
        return true;
    }
    // Marks the reader failed by a count read just before the position.
    bool FailCount(int64_t count) {
        m_badCount = count;
        m_countFailed = true;
        Fail();
        return false;
    }

    // What went wrong, as the end of a sentence starting with the sprite.
    std::string Problem() const {
        if (m_countFailed) {
            return Sprite_FormatProblem("has a count of %lld at byte %u that runs past its vector data",
                                 static_cast<long long>(m_badCount), m_position);
        }
        return Sprite_FormatProblem("has vector data that runs past its end at byte %u", m_position);
    }

private:
    int32_t Fail() {
        m_failed = true;
        return 0;
    }

    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_position = 0;
    bool m_failed = false;
    bool m_countFailed = false;
    int64_t m_badCount = 0;
};

// A 3 x 3 matrix of nine words row by row (a, c, tx, b, d, ty, and a last row not used) as a
// 4 x 4 matrix for row vectors.
void VectorLoad_Matrix(VectorBlockReader& reader, float out[16]) {
    Matrix_SetIdentity(out);
    out[0] = reader.Float();
    out[4] = reader.Float();
    out[12] = reader.Float();
    out[1] = reader.Float();
    out[5] = reader.Float();
    out[13] = reader.Float();
    for (int32_t i = 0; i < 3; ++i) reader.Word();
}

void VectorLoad_Bounds(VectorBlockReader& reader, float out[4]) {
    for (int32_t i = 0; i < 4; ++i) out[i] = reader.Float() * kVectorScale;
}

template <typename T, typename Read>
void VectorLoad_Array(std::vector<T>& out, int64_t count, Read read) {
    out.resize(static_cast<size_t>(count));
    for (T& value : out) value = read();
}

// Every index of the list lies below `limit`.
bool VectorLoad_IndicesBelow(const std::vector<uint16_t>& indices, size_t limit) {
    return std::all_of(indices.begin(), indices.end(), [limit](uint16_t index) { return index < limit; });
}

// A mesh is drawable when its styles are in the group, its triangles name its vertices, and its
// fringe edges name both fill (or line) vertices and fringe vertices, of which there are no more
// than fill (or line) vertices.
bool VectorLoad_MeshValid(const VectorMesh& mesh, const VectorShapeGroup& group) {
    if (mesh.fillStyle < -1 || mesh.fillStyle >= static_cast<int32_t>(group.fills.size())) return false;
    if (mesh.lineStyle < -1 || mesh.lineStyle >= static_cast<int32_t>(group.lineColours.size())) return false;
    const size_t fillVertices = mesh.fillVertices.size() / 2;
    const size_t lineVertices = mesh.lineVertices.size() / 2;
    const size_t fillFringes = mesh.fillFringeOffsets.size() / 2;
    const size_t lineFringes = mesh.lineFringeOffsets.size() / 2;
    return VectorLoad_IndicesBelow(mesh.fillTriangles, fillVertices) &&
           VectorLoad_IndicesBelow(mesh.lineTriangles, lineVertices) && fillFringes <= fillVertices &&
           lineFringes <= lineVertices && VectorLoad_IndicesBelow(mesh.fillFringeEdges, fillFringes) &&
           VectorLoad_IndicesBelow(mesh.lineFringeEdges, lineFringes);
}

bool VectorLoad_Mesh(VectorBlockReader& reader, int32_t version, const VectorShapeGroup& group, VectorMesh& mesh) {
    reader.Word();
    mesh.fillStyle = reader.Word();
    mesh.lineStyle = reader.Word();
    int32_t counts[11] = {};  // fill vertices, pairs, fill triangles, line vertices, line triangles,
                              // fill fringe edges, fill fringe vertices, line fringe edges and vertices
    for (int32_t i = 0; i < 5; ++i) counts[i] = reader.Word();
    if (version >= 5) {
        counts[5] = reader.Word();
        counts[6] = reader.Word();
    }
    if (version >= 6) {
        counts[7] = reader.Word();
        counts[8] = reader.Word();
    }
    // Bytes per element of each array, in the order they follow.
    constexpr uint64_t kElementBytes[9] = {8, 8, 12, 8, 12, 8, 8, 8, 8};
    uint64_t total = 0;
    for (int32_t i = 0; i < 9; ++i) {
        if (!reader.Count(counts[i], kElementBytes[i])) return false;
        total += uint64_t(counts[i]) * kElementBytes[i];
    }
    if (total > reader.Remaining()) return reader.FailCount(total / 4);
    const auto readFloat = [&] { return reader.Float(); };
    const auto readIndex = [&] { return reader.Index(); };
    VectorLoad_Array(mesh.fillVertices, int64_t{counts[0]} * 2, readFloat);
    reader.Bytes(uint64_t(counts[1]) * 8, false);
    VectorLoad_Array(mesh.fillTriangles, int64_t{counts[2]} * 3, readIndex);
    VectorLoad_Array(mesh.lineVertices, int64_t{counts[3]} * 2, readFloat);
    VectorLoad_Array(mesh.lineTriangles, int64_t{counts[4]} * 3, readIndex);
    VectorLoad_Array(mesh.fillFringeEdges, int64_t{counts[5]} * 2, readIndex);
    VectorLoad_Array(mesh.fillFringeOffsets, int64_t{counts[6]} * 2, readFloat);
    VectorLoad_Array(mesh.lineFringeEdges, int64_t{counts[7]} * 2, readIndex);
    VectorLoad_Array(mesh.lineFringeOffsets, int64_t{counts[8]} * 2, readFloat);
    mesh.valid = VectorLoad_MeshValid(mesh, group);
    return !reader.Failed();
}

// The bitmap item with this id among the items read so far, -1 when none.
int32_t VectorLoad_FindBitmap(const std::vector<VectorItem>& items, int32_t id) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == VECTOR_ITEM_BITMAP && items[i].id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

void VectorLoad_FillStyle(VectorBlockReader& reader, int32_t version, const std::vector<VectorItem>& items,
                          VectorFillStyle& style) {
    Matrix_SetIdentity(style.matrix);
    style.type = reader.Word();
    switch (style.type) {
        case VECTOR_FILL_SOLID:
            style.colour = reader.Colour();
            break;
        case VECTOR_FILL_GRADIENT: {
            style.gradient.kind = reader.Word();
            if (version >= 8) style.gradient.entryIndex = reader.Word();
            VectorLoad_Matrix(reader, style.matrix);
            const int32_t stops = reader.Word();
            if (!reader.Count(stops, 8)) return;
            style.gradient.stops.resize(static_cast<size_t>(stops));
            for (VectorGradientStop& stop : style.gradient.stops) {
                stop.ratio = reader.Word();
                stop.colour = reader.Colour();
            }
            break;
        }
        case VECTOR_FILL_BITMAP:
            style.bitmapFillKind = reader.Word();
            style.bitmapId = reader.Word();
            VectorLoad_Matrix(reader, style.matrix);
            style.bitmapItem = VectorLoad_FindBitmap(items, style.bitmapId);
            break;
        default:
            style.type = 0;
            break;
    }
}

bool VectorLoad_Shape(VectorBlockReader& reader, int32_t version, const std::vector<VectorItem>& items,
                      VectorItem& shape) {
    for (int32_t i = 0; i < 4; ++i) reader.Word();
    const int32_t groups = reader.Word();
    if (!reader.Count(groups, 12)) return false;
    shape.groups.resize(static_cast<size_t>(groups));
    for (VectorShapeGroup& group : shape.groups) {
        const int32_t fills = reader.Word();
        const int32_t lines = reader.Word();
        const int32_t meshes = reader.Word();
        if (!reader.Count(fills, 4) || !reader.Count(lines, 4) || !reader.Count(meshes, 32)) return false;
        group.fills.resize(static_cast<size_t>(fills));
        for (VectorFillStyle& style : group.fills) {
            VectorLoad_FillStyle(reader, version, items, style);
            if (reader.Failed()) return false;
            if (style.type == VECTOR_FILL_GRADIENT) CSprite::CreateGradientTexture(style.gradient);
        }
        group.lineColours.resize(static_cast<size_t>(lines));
        for (uint32_t& colour : group.lineColours) colour = reader.Colour();
        group.meshes.resize(static_cast<size_t>(meshes));
        for (VectorMesh& mesh : group.meshes) {
            if (!VectorLoad_Mesh(reader, version, group, mesh)) return false;
        }
    }
    return !reader.Failed();
}

bool VectorLoad_DisplayObject(VectorBlockReader& reader, VectorDisplayObject& object) {
    object.visible = reader.Word() != 0;
    object.item = reader.Word();
    object.depth = reader.Word();
    object.clipDepth = reader.Word();
    // Multipliers, then additions, each for colour bytes 2, 1, 0 and 3.
    constexpr int32_t kByteOrder[4] = {2, 1, 0, 3};
    for (int32_t byte : kByteOrder) object.transform.multiply[byte] = reader.Word();
    for (int32_t byte : kByteOrder) object.transform.add[byte] = reader.Word();
    for (int32_t byte = 0; byte < 4; ++byte) object.transform.fringeAdd[byte] = object.transform.add[byte];
    object.transform.fringeAdd[0] = 0;
    VectorLoad_Bounds(reader, object.bounds);
    VectorLoad_Matrix(reader, object.matrix);
    return !reader.Failed();
}

// Decoded pixels (bytes R, G, B, A) of a JPEG whose tables may come separately: the tables'
// end marker and the image's start marker are dropped where they meet, so the two form one
// stream.
uint8_t* VectorLoad_DecodeJpeg(const VectorBitmapBytes& bytes, bool withTables, int32_t& width, int32_t& height) {
    if (!withTables || bytes.jpegTablesLength == 0) {
        return Image_DecodeJPEG(bytes.image, bytes.imageLength, &width, &height);
    }
    std::vector<uint8_t> joined(bytes.jpegTables, bytes.jpegTables + bytes.jpegTablesLength);
    const uint8_t* image = bytes.image;
    uint32_t imageLength = bytes.imageLength;
    if (joined.size() >= 2 && joined[joined.size() - 2] == 0xFF && joined.back() == 0xD9 && imageLength >= 2 &&
        image[0] == 0xFF && image[1] == 0xD8) {
        joined.resize(joined.size() - 2);
        image += 2;
        imageLength -= 2;
    }
    joined.insert(joined.end(), image, image + imageLength);
    return Image_DecodeJPEG(joined.data(), static_cast<uint32_t>(joined.size()), &width, &height);
}

// The alpha block inflated over the pixels: exactly one byte per pixel, or false.
bool VectorLoad_InflateAlpha(const VectorBitmapBytes& bytes, uint8_t* pixels, int32_t width, int32_t height) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> alpha(count + 1);
    uLongf produced = static_cast<uLongf>(alpha.size());
    if (uncompress(alpha.data(), &produced, bytes.alpha, bytes.alphaLength) != Z_OK || produced != count) return false;
    for (size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = alpha[i];
    return true;
}

// One byte per pixel into the colour table (four bytes R, G, B, A per entry), rows padded to 4.
bool VectorLoad_Palette(const VectorBitmapBytes& bytes, int32_t width, int32_t height, std::vector<uint8_t>& pixels,
                        std::string& problem) {
    const uint64_t rowBytes = (uint64_t(width) + 3) & ~uint64_t{3};
    if (bytes.imageLength < rowBytes * uint64_t(height)) {
        problem = Sprite_FormatProblem("has a %d x %d palette bitmap of only %u bytes", width, height,
                                       bytes.imageLength);
        return false;
    }
    const uint32_t entries = bytes.colourTableLength / 4;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t index = bytes.image[rowBytes * y + x];
            if (index >= entries) {
                problem = Sprite_FormatProblem("has a bitmap colour %u past its table of %u", index, entries);
                return false;
            }
            std::memcpy(&pixels[(static_cast<size_t>(y) * width + x) * 4], bytes.colourTable + index * 4, 4);
        }
    }
    return true;
}

}  // namespace

uint32_t CSprite::GradientColour(const VectorGradient& gradient, int32_t ratio) {
    const std::vector<VectorGradientStop>& stops = gradient.stops;
    if (stops.empty()) return 0;
    ratio = std::clamp(ratio, 0, 255);
    if (ratio < stops.front().ratio) return stops.front().colour;
    if (ratio >= stops.back().ratio) return stops.back().colour;
    size_t i = 1;
    while (i < stops.size() - 1 && ratio >= stops[i].ratio) ++i;
    const VectorGradientStop& before = stops[i - 1];
    const VectorGradientStop& after = stops[i];
    const int64_t span = int64_t{after.ratio} - before.ratio;
    const int64_t e = span == 0 ? 0 : (int64_t{ratio} - before.ratio) * 256 / span;
    uint32_t colour = 0;
    for (int32_t shift = 0; shift < 32; shift += 8) {
        const int64_t from = (before.colour >> shift) & 0xFF;
        const int64_t to = (after.colour >> shift) & 0xFF;
        const int64_t byte = ((e * to) >> 8) + ((from * (256 - e)) >> 8);
        colour |= static_cast<uint32_t>(byte & 0xFF) << shift;
    }
    return colour;
}

void CSprite::CreateGradientTexture(VectorGradient& gradient) {
    const bool radial = gradient.kind == VECTOR_GRADIENT_RADIAL;
    const int32_t width = radial ? kVectorGradientRadialSide : kVectorGradientLinearWidth;
    const int32_t height = radial ? kVectorGradientRadialSide : 1;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            int32_t ratio = column;
            if (radial) {
                const double dx = column - 31;
                const double dy = row - 31;
                ratio = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) / 31.0 * 255.0);
            }
            pixels[static_cast<size_t>(row) * width + column] = GradientColour(gradient, ratio);
        }
    }
    // The words are already bytes R, G, B, A in memory order.
    gradient.textureId = GR_Texture_CreateFromPixels(width, height, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                     static_cast<uint32_t>(pixels.size() * 4));
}

bool CSprite::DecodeVectorBitmap(VectorItem& item, int32_t kind, int32_t width, int32_t height,
                                 const VectorBitmapBytes& bytes, std::string& problem) {
    if (kind < 0 || kind > 9) return true;  // a kind this engine has no decoder for: no texture
    uint8_t* decoded = nullptr;  // memory-manager pixels of the JPEG and GIF decoders
    const uint8_t* pixels = nullptr;
    std::vector<uint8_t> converted;
    bool png = false;
    switch (kind) {
        case 0:
        case 1:
        case 2:
            decoded = VectorLoad_DecodeJpeg(bytes, kind == 0, width, height);
            pixels = decoded;
            if (decoded != nullptr && kind == 2 && !VectorLoad_InflateAlpha(bytes, decoded, width, height)) {
                QK_FREE(decoded);
                problem = Sprite_FormatProblem("has a bitmap whose alpha block is not %d x %d bytes", width, height);
                return false;
            }
            break;
        case 3:
            pixels = PNG_DecodeFromMemory(bytes.image, bytes.imageLength, &width, &height, false);
            png = true;
            break;
        case 4:
            decoded = Image_DecodeGIF(bytes.image, bytes.imageLength, &width, &height);
            pixels = decoded;
            break;
        default:
            if (!Image_SizeAcceptable(width, height)) {
                problem = Sprite_FormatProblem("has a bitmap of %d x %d", width, height);
                return false;
            }
            if (kind == 5 || kind == 8) {
                if (!VectorLoad_Palette(bytes, width, height, converted, problem)) return false;
                pixels = converted.data();
            } else {
                if (bytes.imageLength < uint64_t(width) * height * 4) {
                    problem = Sprite_FormatProblem("has a %d x %d bitmap of only %u bytes", width, height,
                                                   bytes.imageLength);
                    return false;
                }
                pixels = bytes.image;
            }
            break;
    }
    if (pixels == nullptr) {
        if (png) ReadPNG_FreeCache();
        problem = Sprite_FormatProblem("has a bitmap of kind %d that does not decode", kind);
        return false;
    }
    item.textureId = GR_Texture_CreateFromPixels(width, height, pixels, static_cast<uint32_t>(width * height * 4));
    item.width = width;
    item.height = height;
    if (png) ReadPNG_FreeCache();
    QK_FREE(decoded);
    return true;
}

void CSprite::FreeVectorData() {
    if (m_vector == nullptr) return;
    for (VectorItem& item : m_vector->items) {
        if (item.textureId >= 0) GR_Texture_Free(item.textureId);
        for (VectorShapeGroup& group : item.groups) {
            for (VectorFillStyle& style : group.fills) {
                if (style.gradient.textureId >= 0) GR_Texture_Free(style.gradient.textureId);
            }
        }
    }
    delete m_vector;
    m_vector = nullptr;
}

bool CSprite::LoadVector(const uint8_t* block, uint32_t size, int32_t xOrigin, int32_t yOrigin,
                         std::string& problem) {
    FreeVectorData();
    if (block == nullptr) {
        problem = "has no vector data";
        return false;
    }
    m_vector = new SpriteVectorData();
    SpriteVectorData& data = *m_vector;
    VectorBlockReader reader(block, size);
    const auto fail = [&](std::string text) {
        problem = reader.Failed() ? reader.Problem() : std::move(text);
        FreeVectorData();
        return false;
    };

    // 1. The header and the JPEG tables.
    const int32_t header = reader.Word();
    uint32_t tablesLength = static_cast<uint32_t>(header);
    data.version = kVectorBlockDefaultVersion;
    if (header < 0) {
        tablesLength = static_cast<uint32_t>(header) & 0x7FFFFFFFu;
        data.version = reader.Word();
    }
    const uint8_t* tables = reader.Bytes(tablesLength, true);

    // 2. The items.
    const int32_t itemCount = reader.Word();
    if (!reader.Count(itemCount, 8)) return fail("");
    data.items.reserve(static_cast<size_t>(itemCount));
    for (int32_t i = 0; i < itemCount; ++i) {
        VectorItem item;
        item.kind = reader.Word();
        item.id = reader.Word();
        if (item.kind == VECTOR_ITEM_SHAPE && !VectorLoad_Shape(reader, data.version, data.items, item)) {
            data.items.push_back(std::move(item));  // its textures are freed with the rest
            return fail("");
        }
        if (item.kind == VECTOR_ITEM_BITMAP) {
            const int32_t bitmapKind = reader.Word();
            const int32_t width = reader.Word();
            const int32_t height = reader.Word();
            if (data.version >= 8) {
                item.entryIndex = reader.Word();
                item.width = width;
                item.height = height;
            } else {
                const uint32_t lengths[3] = {static_cast<uint32_t>(reader.Word()), static_cast<uint32_t>(reader.Word()),
                                             static_cast<uint32_t>(reader.Word())};
                const uint64_t total = uint64_t{lengths[0]} + lengths[1] + lengths[2];
                const uint8_t* start = reader.Bytes(total, true);
                if (start == nullptr) return fail("");
                const VectorBitmapBytes bytes = {start, lengths[0], start + lengths[0], lengths[1],
                                                 start + lengths[0] + lengths[1], lengths[2], tables, tablesLength};
                std::string bitmapProblem;
                if (!DecodeVectorBitmap(item, bitmapKind, width, height, bytes, bitmapProblem)) {
                    return fail(Sprite_FormatProblem("item %d %s", i, bitmapProblem.c_str()));
                }
            }
        }
        data.items.push_back(std::move(item));
    }

    // 3. The timeline and 4. its frames.
    VectorTimeline& timeline = data.timeline;
    reader.Word();
    timeline.frameCount = reader.Word();
    VectorLoad_Bounds(reader, timeline.bounds);
    timeline.maskCount = reader.Word();
    timeline.width = reader.Word();
    timeline.height = reader.Word();
    if (!reader.Count(timeline.frameCount, 20)) return fail("");
    timeline.frames.resize(static_cast<size_t>(timeline.frameCount));
    for (VectorFrame& frame : timeline.frames) {
        const int32_t objects = reader.Word();
        VectorLoad_Bounds(reader, frame.bounds);
        if (!reader.Count(objects, 100)) return fail("");
        frame.objects.resize(static_cast<size_t>(objects));
        for (VectorDisplayObject& object : frame.objects) {
            if (!VectorLoad_DisplayObject(reader, object)) return fail("");
        }
    }

    // 5. The masks: their places and lengths, decoded at the timeline's size.
    if (!reader.Count(timeline.maskCount, 4)) return fail("");
    std::vector<const uint8_t*> maskStarts;
    std::vector<int32_t> maskLengths;
    for (int32_t i = 0; i < timeline.maskCount; ++i) {
        const int32_t length = reader.Word();
        if (!reader.Count(length, 1)) return fail("");
        maskStarts.push_back(reader.Bytes(static_cast<uint32_t>(length), true));
        maskLengths.push_back(length);
        if (reader.Failed()) return fail("");
    }
    if (timeline.maskCount > 0) {
        if (timeline.width < 0 || timeline.height < 0 || timeline.width > kVectorMaxSide ||
            timeline.height > kVectorMaxSide ||
            uint64_t(timeline.width) * uint64_t(timeline.height) * uint64_t(timeline.maskCount) > kVectorMaxMaskBytes) {
            return fail(Sprite_FormatProblem("has %d masks of %d x %d", timeline.maskCount, timeline.width, timeline.height));
        }
        m_width = timeline.width;
        m_height = timeline.height;
        if (!m_vectorFromGameData) m_precise = true;
        DecodeRunLengthMasks(maskStarts.data(), maskLengths.data(), timeline.maskCount);
    } else {
        m_width = Real_TruncateToInt32(timeline.bounds[1]);
        m_height = Real_TruncateToInt32(timeline.bounds[3]);
        if (!m_vectorFromGameData) m_precise = false;
    }

    // The box, the origin, the frames and the radius.
    if (!m_vectorFromGameData) {
        m_bboxMode = SPRITE_BBOX_AUTOMATIC;
        m_preload = true;
    }
    if (!m_vectorFromGameData || m_precise) {
        const SpriteRect box = Vector_BoundsBox(timeline.bounds);
        m_bboxLeft = box.left;
        m_bboxTop = box.top;
        m_bboxRight = box.right;
        m_bboxBottom = box.bottom;
        m_xOrigin = xOrigin;
        m_yOrigin = yOrigin;
    }
    m_frameCount = timeline.frameCount;
    m_removeBackground = true;
    double radius = 0;
    for (const int32_t cornerX : {m_bboxLeft, m_bboxRight}) {
        for (const int32_t cornerY : {m_bboxTop, m_bboxBottom}) {
            const double dx = double(cornerX) - m_xOrigin;
            const double dy = double(cornerY) - m_yOrigin;
            radius = std::max(radius, std::sqrt(dx * dx + dy * dy));
        }
    }
    m_cullRadius = Real_TruncateToInt32(std::min(radius, 2147483647.0));
    return true;
}

bool CSprite::LoadVectorFile(const char* name, int32_t xOrigin, int32_t yOrigin) {
    std::string bytes;
    if (name == nullptr || !File_ReadAll(name, bytes)) return false;
    if (bytes.size() > UINT32_MAX) return false;
    Clear();
    std::string problem;
    if (!LoadVector(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), xOrigin,
                    yOrigin, problem)) {
        Console_Debug().Output("Vector sprite %s %s\n", name, problem.c_str());
        Clear();
        return false;
    }
    m_kind = SPRITE_KIND_VECTOR;
    return true;
}
