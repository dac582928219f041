// Drawing a vector sprite's frame: each display object's shape is transformed once per mesh into
// scratch tables and streamed into the vertex batch as triangles, with solid, gradient or bitmap
// fills, optional anti-aliasing fringes, and clip masks kept in the stencil buffer.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "Files/Function/Function_DrawShapes.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "Files/Support/Support_Console.h"

namespace {

// Stencil functions and operations, colour-write masks and addressing modes as render states
// number them.
constexpr int32_t kVectorStencilAlways = 8;
constexpr int32_t kVectorStencilEqual = 3;
constexpr int32_t kVectorStencilKeep = 1;
constexpr int32_t kVectorStencilIncrement = 7;
constexpr int32_t kVectorStencilDecrement = 8;
constexpr int32_t kVectorAddressWrap = 0;
constexpr int32_t kVectorAddressClamp = 1;
// Gradient space spans -16384 .. 16384 across its texture.
constexpr float kVectorGradientSpan = 32768.0f;

// The scratch tables meshes are transformed into: fill, line and fringe points.
struct VectorDrawScratch {
    std::vector<float> fill;
    std::vector<float> line;
    std::vector<float> fringe;
};
VectorDrawScratch& VectorDraw_Scratch() {
    static VectorDrawScratch scratch;
    if (scratch.fill.empty()) {
        scratch.fill.resize(kVectorMaxMeshVertices * 2);
        scratch.line.resize(kVectorMaxMeshVertices * 2);
        scratch.fringe.resize(kVectorMaxMeshVertices * 2);
    }
    return scratch;
}

void VectorDraw_Transform(const float* points, size_t count, const float m[16], float* out) {
    for (size_t i = 0; i < count; ++i) {
        const float x = points[i * 2];
        const float y = points[i * 2 + 1];
        out[i * 2] = x * m[0] + y * m[4] + m[12];
        out[i * 2 + 1] = x * m[1] + y * m[5] + m[13];
    }
}

// Fringe point i: transformed point i pushed out by its offset times the scale, through the
// matrix's linear part.
void VectorDraw_Fringe(const float* transformed, const float* offsets, size_t count, const float m[16], float scale,
                       float* out) {
    for (size_t i = 0; i < count; ++i) {
        const float ox = offsets[i * 2] * scale;
        const float oy = offsets[i * 2 + 1] * scale;
        out[i * 2] = transformed[i * 2] + ox * m[0] + oy * m[4];
        out[i * 2 + 1] = transformed[i * 2 + 1] + ox * m[1] + oy * m[5];
    }
}

// A style colour through the drawing colour set and the object's colour transform.
uint32_t VectorDraw_Colour(uint32_t style, const uint8_t set[4], const int32_t multiply[4], const int32_t add[4]) {
    uint32_t colour = 0;
    for (int32_t byte = 0; byte < 4; ++byte) {
        int64_t value = int64_t((style >> (byte * 8)) & 0xFF) * set[byte] / 256;
        value = value * multiply[byte] / 256 + add[byte];
        colour |= static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255)) << (byte * 8);
    }
    return colour;
}

// How the vertices of one fill or line are coloured and textured.
struct VectorDrawPaint {
    DeviceTexture* texture = nullptr;  // null: untextured 16-byte vertices
    bool textured = false;
    uint32_t colour = 0;
    uint32_t fringeColour = 0;
    // Texture coordinates: a fixed point for solids, else from the untransformed vertex.
    bool fixedUV = true;
    float u = 0, v = 0;
    const float* styleMatrix = nullptr;   // shape space to gradient or bitmap space
    const float* textureMatrix = nullptr; // gradient space to 0..1 (gradients)
    // Maps the result into the texture: u' = (u x scaleU + offsetU) x texel width.
    float scaleU = 1, offsetU = 0, scaleV = 1, offsetV = 0;
    float texelU = 1, texelV = 1;

    void UV(float x, float y, float& outU, float& outV) const {
        if (fixedUV) {
            outU = u;
            outV = v;
            return;
        }
        float px = x * styleMatrix[0] + y * styleMatrix[4] + styleMatrix[12];
        float py = x * styleMatrix[1] + y * styleMatrix[5] + styleMatrix[13];
        if (textureMatrix != nullptr) {
            const float tx = px * textureMatrix[0] + py * textureMatrix[4] + textureMatrix[12];
            const float ty = px * textureMatrix[1] + py * textureMatrix[5] + textureMatrix[13];
            px = tx;
            py = ty;
        }
        outU = (px * scaleU + offsetU) * texelU;
        outV = (py * scaleV + offsetV) * texelV;
    }
};

// Writes one vertex of the paint at index `slot` of a batch block.
void VectorDraw_Vertex(void* block, int32_t slot, const VectorDrawPaint& paint, float x, float y, uint32_t colour,
                       float sourceX, float sourceY, float depth) {
    if (paint.textured) {
        VertexTextured& vertex = static_cast<VertexTextured*>(block)[slot];
        paint.UV(sourceX, sourceY, vertex.u, vertex.v);
        vertex.colour = colour;
        vertex.x = x;
        vertex.y = y;
        vertex.z = depth;
    } else {
        static_cast<VertexColour*>(block)[slot] = VertexColour{x, y, depth, colour};
    }
}

void* VectorDraw_Alloc(const VectorDrawPaint& paint, int32_t count) {
    return GR_Batch_AllocVertices(kPrimTriangleList, paint.textured ? paint.texture : nullptr,
                                  paint.textured ? kVertexTextured : kVertexColour, count);
}

// Two triangles per fringe edge over points and fringe points, in runs the batch accepts.
void VectorDraw_FringeEdges(const std::vector<uint16_t>& edges, const float* source, const float* points,
                            const float* fringes, const VectorDrawPaint& paint) {
    const float depth = GR_GetDrawDepth();
    const size_t edgeCount = edges.size() / 2;
    const size_t run = static_cast<size_t>(GR_MaxBatchVertices() / 6);
    for (size_t first = 0; first < edgeCount; first += run) {
        const size_t count = std::min(run, edgeCount - first);
        void* block = VectorDraw_Alloc(paint, static_cast<int32_t>(count * 6));
        if (block == nullptr) return;
        for (size_t e = 0; e < count; ++e) {
            const uint16_t i0 = edges[(first + e) * 2];
            const uint16_t i1 = edges[(first + e) * 2 + 1];
            const int32_t slot = static_cast<int32_t>(e * 6);
            const float* s0 = &source[i0 * 2];
            const float* s1 = &source[i1 * 2];
            VectorDraw_Vertex(block, slot, paint, points[i0 * 2], points[i0 * 2 + 1], paint.colour, s0[0], s0[1],
                              depth);
            VectorDraw_Vertex(block, slot + 1, paint, points[i1 * 2], points[i1 * 2 + 1], paint.colour, s1[0], s1[1],
                              depth);
            VectorDraw_Vertex(block, slot + 2, paint, fringes[i1 * 2], fringes[i1 * 2 + 1], paint.fringeColour, s1[0],
                              s1[1], depth);
            VectorDraw_Vertex(block, slot + 3, paint, fringes[i1 * 2], fringes[i1 * 2 + 1], paint.fringeColour, s1[0],
                              s1[1], depth);
            VectorDraw_Vertex(block, slot + 4, paint, fringes[i0 * 2], fringes[i0 * 2 + 1], paint.fringeColour, s0[0],
                              s0[1], depth);
            VectorDraw_Vertex(block, slot + 5, paint, points[i0 * 2], points[i0 * 2 + 1], paint.colour, s0[0], s0[1],
                              depth);
        }
    }
}

void VectorDraw_Triangles(const std::vector<uint16_t>& triangles, const float* source, const float* points,
                          const VectorDrawPaint& paint) {
    const float depth = GR_GetDrawDepth();
    const size_t triangleCount = triangles.size() / 3;
    const size_t run = static_cast<size_t>(GR_MaxBatchVertices() / 3);
    for (size_t first = 0; first < triangleCount; first += run) {
        const size_t count = std::min(run, triangleCount - first);
        void* block = VectorDraw_Alloc(paint, static_cast<int32_t>(count * 3));
        if (block == nullptr) return;
        for (size_t i = 0; i < count * 3; ++i) {
            const uint16_t index = triangles[first * 3 + i];
            VectorDraw_Vertex(block, static_cast<int32_t>(i), paint, points[index * 2], points[index * 2 + 1],
                              paint.colour, source[index * 2], source[index * 2 + 1], depth);
        }
    }
}

// One of the sprite's texture page entries by index, or null.
const TexturePageEntry* VectorDraw_Entry(const SpriteVectorData& data, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(data.entries.size())) return nullptr;
    return data.entries[static_cast<size_t>(index)];
}

// The fill of a gradient or bitmap style: its texture and coordinates, and the addressing mode it
// draws with. False when its texture does not exist.
bool VectorDraw_TexturedFill(const SpriteVectorData& data, const VectorFillStyle& style,
                             const float textureMatrix[16], VectorDrawPaint& paint) {
    int32_t textureId = -1;
    const TexturePageEntry* entry = nullptr;
    int32_t address = kVectorAddressClamp;
    if (style.type == VECTOR_FILL_GRADIENT) {
        entry = VectorDraw_Entry(data, style.gradient.entryIndex);
        textureId = style.gradient.entryIndex >= 0 ? (entry != nullptr ? entry->textureId : -1)
                                                   : style.gradient.textureId;
        paint.textureMatrix = textureMatrix;
    } else {
        if (style.bitmapItem < 0 || style.bitmapItem >= static_cast<int32_t>(data.items.size())) return false;
        const VectorItem& bitmap = data.items[static_cast<size_t>(style.bitmapItem)];
        if (bitmap.kind != VECTOR_ITEM_BITMAP) return false;
        entry = VectorDraw_Entry(data, bitmap.entryIndex);
        textureId = bitmap.entryIndex >= 0 ? (entry != nullptr ? entry->textureId : -1) : bitmap.textureId;
        if (style.bitmapFillKind == 0 || style.bitmapFillKind == 2) address = kVectorAddressWrap;
    }
    const TextureEntry* texture = GR_Texture_Exists(textureId) ? GR_Texture_GetEntry(textureId) : nullptr;
    if (texture == nullptr || texture->texture == nullptr) return false;
    RenderState::SetSamplerState(0, SS_ADDRESSU, address);
    RenderState::SetSamplerState(0, SS_ADDRESSV, address);
    paint.texture = texture->texture;
    paint.textured = true;
    paint.fixedUV = false;
    paint.styleMatrix = style.matrix;
    paint.texelU = texture->texelWidth;
    paint.texelV = texture->texelHeight;
    if (style.type == VECTOR_FILL_GRADIENT) {
        if (entry != nullptr) {
            // The gradient's 0..1 across the entry's area of its page.
            paint.scaleU = static_cast<float>(entry->width - 1);
            paint.offsetU = entry->x;
            paint.scaleV = static_cast<float>(entry->height - 1);
            paint.offsetV = entry->y;
        } else {
            // 0..1 across the gradient's own texture.
            paint.scaleU = 1.0f / texture->texelWidth;
            paint.scaleV = 1.0f / texture->texelHeight;
        }
    } else if (entry != nullptr && entry->frameWidth != 0 && entry->frameHeight != 0) {
        paint.scaleU = static_cast<float>(entry->width) / entry->frameWidth;
        paint.offsetU = entry->x;
        paint.scaleV = static_cast<float>(entry->height) / entry->frameHeight;
        paint.offsetV = entry->y;
    }
    return true;
}

}  // namespace

int32_t CSprite::DrawVectorShape(const VectorItem& shape, const float world[16], const float textureMatrix[16],
                                 float fringeScale, bool antialias, bool texturedSolids,
                                 const VectorColourTransform& transform, const uint8_t colourSet[4],
                                 const uint8_t fringeSet[4], int32_t solidTexture, float solidU, float solidV) {
    VectorDrawScratch& scratch = VectorDraw_Scratch();
    int32_t drawn = 0;
    VectorDrawPaint solid;
    if (texturedSolids) {
        solid.textured = true;
        solid.texture = GR_Texture_GetHandle(solidTexture);
        solid.u = solidU;
        solid.v = solidV;
    }
    const auto solidPaint = [&](uint32_t colour) {
        VectorDrawPaint paint = solid;
        paint.colour = VectorDraw_Colour(colour, colourSet, transform.multiply, transform.add);
        paint.fringeColour = VectorDraw_Colour(colour, fringeSet, transform.multiply, transform.fringeAdd);
        return paint;
    };
    for (const VectorShapeGroup& group : shape.groups) {
        for (const VectorMesh& mesh : group.meshes) {
            if (!mesh.valid) continue;
            const size_t fillCount = mesh.fillVertices.size() / 2;
            const size_t fillFringeCount = mesh.fillFringeOffsets.size() / 2;
            const bool fillFringes = antialias && fillFringeCount > 0;
            if (mesh.fillStyle >= 0 && !mesh.fillTriangles.empty()) {
                if (fillCount > static_cast<size_t>(kVectorMaxMeshVertices)) {
                    Console_Debug().Output("SWF subshape has too many verts!!\n");
                    continue;
                }
                if (fillFringes && fillFringeCount > static_cast<size_t>(kVectorMaxMeshVertices)) {
                    Console_Debug().Output("SWF subshape has too many aa verts!!\n");
                    continue;
                }
                const VectorFillStyle& style = group.fills[static_cast<size_t>(mesh.fillStyle)];
                VectorDrawPaint paint;
                if (style.type == VECTOR_FILL_SOLID) {
                    paint = solidPaint(style.colour);
                } else if (style.type == VECTOR_FILL_GRADIENT || style.type == VECTOR_FILL_BITMAP) {
                    // A missing texture ends the group.
                    if (!VectorDraw_TexturedFill(*m_vector, style, textureMatrix, paint)) break;
                    // The texture gives the colour; the drawing colour and transform tint it.
                    paint.colour = VectorDraw_Colour(0xFFFFFFFFu, colourSet, transform.multiply, transform.add);
                    paint.fringeColour = VectorDraw_Colour(0xFFFFFFFFu, fringeSet, transform.multiply,
                                                           transform.fringeAdd);
                }
                if (style.type >= VECTOR_FILL_SOLID && style.type <= VECTOR_FILL_BITMAP) {
                    VectorDraw_Transform(mesh.fillVertices.data(), fillCount, world, scratch.fill.data());
                    if (fillFringes) {
                        VectorDraw_Fringe(scratch.fill.data(), mesh.fillFringeOffsets.data(), fillFringeCount, world,
                                          fringeScale, scratch.fringe.data());
                        VectorDraw_FringeEdges(mesh.fillFringeEdges, mesh.fillVertices.data(), scratch.fill.data(),
                                               scratch.fringe.data(), paint);
                        drawn += static_cast<int32_t>(mesh.fillFringeEdges.size());  // two per edge
                    }
                    VectorDraw_Triangles(mesh.fillTriangles, mesh.fillVertices.data(), scratch.fill.data(), paint);
                    drawn += static_cast<int32_t>(mesh.fillTriangles.size() / 3);
                }
            }
            if (mesh.lineStyle >= 0 && !mesh.lineTriangles.empty()) {
                const size_t lineCount = std::min(mesh.lineVertices.size() / 2, size_t{kVectorMaxMeshVertices});
                const size_t lineFringeCount =
                    std::min(mesh.lineFringeOffsets.size() / 2, size_t{kVectorMaxMeshVertices});
                const VectorDrawPaint paint = solidPaint(group.lineColours[static_cast<size_t>(mesh.lineStyle)]);
                VectorDraw_Transform(mesh.lineVertices.data(), lineCount, world, scratch.line.data());
                if (antialias && lineFringeCount > 0) {
                    VectorDraw_Fringe(scratch.line.data(), mesh.lineFringeOffsets.data(), lineFringeCount, world,
                                      fringeScale, scratch.fringe.data());
                    VectorDraw_FringeEdges(mesh.lineFringeEdges, mesh.lineVertices.data(), scratch.line.data(),
                                           scratch.fringe.data(), paint);
                    drawn += static_cast<int32_t>(mesh.lineFringeEdges.size());
                }
                VectorDraw_Triangles(mesh.lineTriangles, mesh.lineVertices.data(), scratch.line.data(), paint);
                drawn += static_cast<int32_t>(mesh.lineTriangles.size() / 3);
            }
        }
    }
    return drawn;
}

void CSprite::DrawVectorObject(const VectorDisplayObject& object, const float composite[16],
                               const float textureMatrix[16], const uint8_t colourSet[4], const uint8_t fringeSet[4],
                               bool antialias) {
    if (!object.visible) return;
    // An object naming no item, or an item that is not a shape, draws nothing.
    if (object.item < 0 || object.item >= static_cast<int32_t>(m_vector->items.size())) return;
    const VectorItem& item = m_vector->items[static_cast<size_t>(object.item)];
    if (item.kind != VECTOR_ITEM_SHAPE) return;
    float world[16];
    Matrix_Multiply(world, object.matrix, composite);

    const float level = Draw_Switches().vectorAntialiasLevel;
    float fringeScale = level;
    if (antialias) {
        // The length on screen, in pixels, of the longer of the object's two unit axes.
        float matrices[3][16];
        GR_GetMatrix(kMatrixWorld, matrices[0]);
        GR_GetMatrix(kMatrixView, matrices[1]);
        GR_GetMatrix(kMatrixProjection, matrices[2]);
        float toScreen[16];
        float step[16];
        Matrix_Multiply(step, world, matrices[0]);
        Matrix_Multiply(toScreen, step, matrices[1]);
        Matrix_Multiply(step, toScreen, matrices[2]);
        const ViewportRect& viewport = GR_D3D_GetViewport();
        float projected[3][2];
        const float points[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        for (int32_t i = 0; i < 3; ++i) {
            const float x = points[i][0];
            const float y = points[i][1];
            float w = x * step[3] + y * step[7] + step[15];
            if (w == 0) w = 1;
            projected[i][0] = (x * step[0] + y * step[4] + step[12]) / w * static_cast<float>(viewport.width);
            projected[i][1] = (x * step[1] + y * step[5] + step[13]) / w * static_cast<float>(viewport.height);
        }
        const float lengthX = std::hypot(projected[1][0] - projected[0][0], projected[1][1] - projected[0][1]);
        const float lengthY = std::hypot(projected[2][0] - projected[0][0], projected[2][1] - projected[0][1]);
        const float longer = std::max(lengthX, lengthY);
        if (longer != 0) fringeScale = level * (1.0f / (longer / 2.0f));
    }

    // Solids take the texture of the sprite's first entry while a user shader draws.
    bool texturedSolids = false;
    int32_t solidTexture = -1;
    float solidU = 0, solidV = 0;
    const TexturePageEntry* first = VectorDraw_Entry(*m_vector, 0);
    if (Shader_GetRequested() != nullptr && first != nullptr && GR_Texture_Exists(first->textureId)) {
        const TextureEntry* texture = GR_Texture_GetEntry(first->textureId);
        texturedSolids = texture->texture != nullptr;
        solidTexture = first->textureId;
        solidU = first->x * texture->texelWidth;
        solidV = first->y * texture->texelHeight;
    }
    DrawVectorShape(item, world, textureMatrix, fringeScale, antialias, texturedSolids, object.transform, colourSet,
                    fringeSet, solidTexture, solidU, solidV);
}

void CSprite::DrawVector(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha) {
    // A timeline without frames draws nothing (there is no frame to wrap into).
    if (m_vector == nullptr || m_vector->items.empty() || m_vector->timeline.frames.empty()) return;
    const std::vector<VectorFrame>& frames = m_vector->timeline.frames;
    const int32_t count = static_cast<int32_t>(frames.size());
    int32_t index = frame % count;
    if (index < 0) index += count;
    const VectorFrame& shown = frames[static_cast<size_t>(index)];

    const int32_t savedAddressU = RenderState::GetSamplerState(0, SS_ADDRESSU);
    const int32_t savedAddressV = RenderState::GetSamplerState(0, SS_ADDRESSV);
    constexpr int32_t kSavedStates[] = {RS_STENCILREF,  RS_STENCILENABLE,    RS_STENCILFUNC,
                                        RS_STENCILPASS, RS_COLORWRITEENABLE, RS_ZWRITEENABLE};
    int32_t saved[std::size(kSavedStates)];
    for (size_t i = 0; i < std::size(kSavedStates); ++i) saved[i] = RenderState::GetRenderState(kSavedStates[i]);
    const int32_t savedColourWrite = saved[4];
    const int32_t savedDepthWrite = saved[5];

    const uint32_t packed = Colour_WithAlpha(colour, alpha);
    const uint8_t colourSet[4] = {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                                  static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24)};
    const uint8_t fringeSet[4] = {colourSet[0], colourSet[1], colourSet[2], 0};

    float composite[16];
    float step[16];
    float part[16];
    Matrix_SetIdentity(composite);
    composite[12] = -xOrigin / kVectorScale;
    composite[13] = -yOrigin / kVectorScale;
    Matrix_SetIdentity(part);
    part[0] = kVectorScale * xscale;
    part[5] = kVectorScale * yscale;
    Matrix_Multiply(step, composite, part);
    Matrix_BuildRotationZ(part, angle);
    Matrix_Multiply(composite, step, part);
    composite[12] += x;
    composite[13] += y;
    float textureMatrix[16];
    Matrix_SetIdentity(textureMatrix);
    textureMatrix[0] = 1.0f / kVectorGradientSpan;
    textureMatrix[5] = 1.0f / kVectorGradientSpan;
    textureMatrix[12] = 0.5f;
    textureMatrix[13] = 0.5f;

    const bool antialias = Draw_Switches().vectorAntialias;
    std::vector<const VectorDisplayObject*> open;
    open.reserve(shown.objects.size());
    // Draws a mask's shape into the stencil only, counting up (opening) or down (closing), then
    // draws what follows where the stencil holds the number of masks open.
    const auto maskPass = [&](const VectorDisplayObject& mask, int32_t pass) {
        RenderState::SetRenderState(RS_STENCILENABLE, 1);
        RenderState::SetRenderState(RS_STENCILFUNC, kVectorStencilAlways);
        RenderState::SetRenderState(RS_STENCILPASS, pass);
        RenderState::SetRenderState(RS_COLORWRITEENABLE, 0);
        RenderState::SetRenderState(RS_ZWRITEENABLE, 0);
        DrawVectorObject(mask, composite, textureMatrix, colourSet, fringeSet, false);
    };
    const auto testOpenMasks = [&] {
        RenderState::SetRenderState(RS_STENCILREF, static_cast<int32_t>(open.size()));
        RenderState::SetRenderState(RS_STENCILFUNC, kVectorStencilEqual);
        RenderState::SetRenderState(RS_STENCILPASS, kVectorStencilKeep);
        RenderState::SetRenderState(RS_COLORWRITEENABLE, savedColourWrite);
        RenderState::SetRenderState(RS_ZWRITEENABLE, savedDepthWrite);
    };
    const auto closeMask = [&](size_t at) {
        const VectorDisplayObject& mask = *open[at];
        maskPass(mask, kVectorStencilDecrement);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(at));
        testOpenMasks();
    };

    for (const VectorDisplayObject& object : shown.objects) {
        for (size_t i = open.size(); i-- > 0;) {
            if (open[i]->clipDepth < object.depth) closeMask(i);
        }
        if (object.clipDepth > 0) {
            maskPass(object, kVectorStencilIncrement);
            open.push_back(&object);
            testOpenMasks();
            continue;
        }
        if (open.empty()) RenderState::SetRenderState(RS_STENCILENABLE, 0);
        DrawVectorObject(object, composite, textureMatrix, colourSet, fringeSet, antialias);
    }
    while (!open.empty()) closeMask(open.size() - 1);

    for (size_t i = 0; i < std::size(kSavedStates); ++i) RenderState::SetRenderState(kSavedStates[i], saved[i]);
    RenderState::SetSamplerState(0, SS_ADDRESSU, savedAddressU);
    RenderState::SetSamplerState(0, SS_ADDRESSV, savedAddressV);
}

void CSprite::DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                              bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                              uint32_t colour, float alpha) {
    if (xscale == 0 || yscale == 0) return;
    const float tileWidth = std::fabs(xscale) * static_cast<float>(m_width);
    const float tileHeight = std::fabs(yscale) * static_cast<float>(m_height);
    float originX = static_cast<float>(m_xOrigin) * xscale;
    float originY = static_cast<float>(m_yOrigin) * yscale;
    if (xscale < 0) originX += tileWidth;
    if (yscale < 0) originY += tileHeight;
    const float left = tileHorizontally ? areaLeft : 0.0f;
    const float top = tileVertically ? areaTop : 0.0f;
    float bx = x - left - originX;
    float by = y - top - originY;
    if (tileWidth > 0) bx = std::fmod(std::fmod(bx, tileWidth) + tileWidth, tileWidth);
    if (tileHeight > 0) by = std::fmod(std::fmod(by, tileHeight) + tileHeight, tileHeight);
    const float firstX = originX + left + (bx > 0 ? bx - tileWidth : bx);
    const float firstY = originY + top + (by > 0 ? by - tileHeight : by);
    // A tile of no width covers nothing: one column (row) of it is drawn.
    const auto tiles = [](bool tiling, float area, float tile) {
        if (!tiling || !(tile > 0)) return 1;
        const double count = std::ceil(static_cast<double>(area) / tile) + 1;
        return count > 0 && count < 65536.0 ? static_cast<int32_t>(count) : 1;
    };
    const int32_t columns = tiles(tileHorizontally, areaWidth, tileWidth);
    const int32_t rows = tiles(tileVertically, areaHeight, tileHeight);
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            DrawVector(frame, static_cast<float>(m_xOrigin), static_cast<float>(m_yOrigin),
                       firstX + static_cast<float>(j) * tileWidth, firstY + static_cast<float>(i) * tileHeight, xscale,
                       yscale, 0.0f, colour, alpha);
        }
    }
}
