// A vector sprite's data block.
#include "tools/datafile/DataFile_VectorSprite.h"

#include <bit>

#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

namespace {

// Block coordinates are twentieths of a pixel.
constexpr float kVectorTwipsPerPixel = 20.0f;

void VectorWriteFloat(detail::ChunkData& out, float value) { out.U32(std::bit_cast<uint32_t>(value)); }

void VectorWriteFloats(detail::ChunkData& out, const std::vector<float>& values) {
    for (float value : values) VectorWriteFloat(out, value);
}

void VectorWriteWords(detail::ChunkData& out, const std::vector<uint32_t>& values) {
    for (uint32_t value : values) out.U32(value);
}

void VectorWriteMatrix(detail::ChunkData& out, const VectorMatrixDesc& matrix) {
    for (float value : matrix) VectorWriteFloat(out, value);
    for (float value : {0.0f, 0.0f, 1.0f}) VectorWriteFloat(out, value);
}

void VectorWriteBounds(detail::ChunkData& out, const std::array<float, 4>& bounds) {
    for (float value : bounds) VectorWriteFloat(out, value * kVectorTwipsPerPixel);
}

void VectorWriteFill(detail::ChunkData& out, int32_t version, const VectorFillStyleDesc& fill) {
    out.S32(fill.type);
    if (fill.type == 1) {
        out.U32(fill.colour);
    } else if (fill.type == 2) {
        out.S32(fill.gradientKind);
        if (version >= 8) out.S32(fill.entryIndex);
        VectorWriteMatrix(out, fill.matrix);
        out.U32(static_cast<uint32_t>(fill.stops.size()));
        for (const auto& [ratio, colour] : fill.stops) {
            out.S32(ratio);
            out.U32(colour);
        }
    } else if (fill.type == 3) {
        out.S32(fill.bitmapFillKind);
        out.S32(fill.bitmapId);
        VectorWriteMatrix(out, fill.matrix);
    }
}

void VectorWriteMesh(detail::ChunkData& out, int32_t version, const VectorMeshDesc& mesh) {
    out.U32(0);
    out.S32(mesh.fillStyle);
    out.S32(mesh.lineStyle);
    out.U32(static_cast<uint32_t>(mesh.fillVertices.size() / 2));
    out.U32(0);  // no vertex pairs
    out.U32(static_cast<uint32_t>(mesh.fillTriangles.size() / 3));
    out.U32(static_cast<uint32_t>(mesh.lineVertices.size() / 2));
    out.U32(static_cast<uint32_t>(mesh.lineTriangles.size() / 3));
    if (version >= 5) {
        out.U32(static_cast<uint32_t>(mesh.fillFringeEdges.size() / 2));
        out.U32(static_cast<uint32_t>(mesh.fillFringeOffsets.size() / 2));
    }
    if (version >= 6) {
        out.U32(static_cast<uint32_t>(mesh.lineFringeEdges.size() / 2));
        out.U32(static_cast<uint32_t>(mesh.lineFringeOffsets.size() / 2));
    }
    VectorWriteFloats(out, mesh.fillVertices);
    VectorWriteWords(out, mesh.fillTriangles);
    VectorWriteFloats(out, mesh.lineVertices);
    VectorWriteWords(out, mesh.lineTriangles);
    if (version >= 5) {
        VectorWriteWords(out, mesh.fillFringeEdges);
        VectorWriteFloats(out, mesh.fillFringeOffsets);
    }
    if (version >= 6) {
        VectorWriteWords(out, mesh.lineFringeEdges);
        VectorWriteFloats(out, mesh.lineFringeOffsets);
    }
}

void VectorWriteItem(detail::ChunkData& out, int32_t version, const VectorItemDesc& item) {
    out.S32(item.kind);
    out.S32(item.id);
    if (item.kind == 1) {
        for (int32_t i = 0; i < 4; ++i) out.U32(0);
        out.U32(static_cast<uint32_t>(item.groups.size()));
        for (const VectorGroupDesc& group : item.groups) {
            out.U32(static_cast<uint32_t>(group.fills.size()));
            out.U32(static_cast<uint32_t>(group.lineColours.size()));
            out.U32(static_cast<uint32_t>(group.meshes.size()));
            for (const VectorFillStyleDesc& fill : group.fills) VectorWriteFill(out, version, fill);
            VectorWriteWords(out, group.lineColours);
            for (const VectorMeshDesc& mesh : group.meshes) VectorWriteMesh(out, version, mesh);
        }
    } else if (item.kind == 2) {
        const VectorBitmapDesc& bitmap = item.bitmap;
        out.S32(bitmap.bitmapKind);
        out.S32(bitmap.width);
        out.S32(bitmap.height);
        if (version >= 8) {
            out.S32(bitmap.entryIndex);
        } else {
            out.U32(static_cast<uint32_t>(bitmap.image.size()));
            out.U32(static_cast<uint32_t>(bitmap.alpha.size()));
            out.U32(static_cast<uint32_t>(bitmap.colourTable.size()));
            out.Append(bitmap.image);
            out.Append(bitmap.alpha);
            out.Append(bitmap.colourTable);
            out.Align4();
        }
    }
}

void VectorWriteObject(detail::ChunkData& out, const VectorObjectDesc& object) {
    for (int32_t value : {object.visible, object.item, object.depth, object.clipDepth}) out.S32(value);
    constexpr int32_t kVectorByteOrder[4] = {2, 1, 0, 3};
    for (int32_t byte : kVectorByteOrder) out.S32(object.multiply[byte]);
    for (int32_t byte : kVectorByteOrder) out.S32(object.add[byte]);
    VectorWriteBounds(out, object.bounds);
    VectorWriteMatrix(out, object.matrix);
}

}  // namespace

std::vector<uint8_t> BuildVectorBlock(const VectorBlockDesc& block) {
    detail::ChunkData out("VECT");
    const uint32_t tablesLength = static_cast<uint32_t>(block.jpegTables.size());
    if (block.negativeHeader) {
        out.U32(0x80000000u | tablesLength);
        out.S32(block.version);
    } else {
        out.U32(tablesLength);
    }
    const int32_t version = block.negativeHeader ? block.version : 4;
    out.Append(block.jpegTables);
    out.Align4();

    out.S32(block.itemCount.value_or(static_cast<int32_t>(block.items.size())));
    for (const VectorItemDesc& item : block.items) VectorWriteItem(out, version, item);

    out.U32(0);
    out.S32(block.frameCount.value_or(static_cast<int32_t>(block.frames.size())));
    VectorWriteBounds(out, block.bounds);
    out.S32(block.maskCount.value_or(static_cast<int32_t>(block.masks.size())));
    out.S32(block.width);
    out.S32(block.height);
    for (const VectorFrameDesc& frame : block.frames) {
        out.U32(static_cast<uint32_t>(frame.objects.size()));
        VectorWriteBounds(out, frame.bounds);
        for (const VectorObjectDesc& object : frame.objects) VectorWriteObject(out, object);
    }
    for (const std::vector<uint8_t>& mask : block.masks) {
        out.U32(static_cast<uint32_t>(mask.size()));
        out.Append(mask);
        out.Align4();
    }
    return out.Bytes();
}

}  // namespace datafile
