// Drawing posed skeletons: every slot's region or mesh goes into the vertex batch as textured
// triangles with the slot's colour times the tint, clipped while a clipping attachment is active.
#include <algorithm>
#include <cstring>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Function/Function_DrawShapes.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Primitive.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/ShaderM.h"
#include "Platform/CInstance.h"

namespace {
// Render-state blend factors.
constexpr int32_t kSkeletonBlendOne = 2, kSkeletonBlendInvSrcColour = 4, kSkeletonBlendSrcAlpha = 5,
                  kSkeletonBlendInvSrcAlpha = 6, kSkeletonBlendDestColour = 9;

struct SkeletonBlendPair {
    int32_t source, destination;
};

SkeletonBlendPair SkeletonDraw_BlendFactors(skel::BlendMode mode, bool premultiplied) {
    switch (mode) {
        case skel::BlendMode::Normal:
            return {premultiplied ? kSkeletonBlendOne : kSkeletonBlendSrcAlpha, kSkeletonBlendInvSrcAlpha};
        case skel::BlendMode::Additive:
            return {premultiplied ? kSkeletonBlendOne : kSkeletonBlendSrcAlpha, kSkeletonBlendOne};
        case skel::BlendMode::Multiply: return {kSkeletonBlendDestColour, kSkeletonBlendInvSrcAlpha};
        case skel::BlendMode::Screen: return {kSkeletonBlendOne, kSkeletonBlendInvSrcColour};
    }
    return {kSkeletonBlendSrcAlpha, kSkeletonBlendInvSrcAlpha};
}

uint32_t SkeletonDraw_Channel(float value) { return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

void SkeletonDraw_SetBlend(SkeletonBlendPair pair) {
    RenderState::SetRenderState(RS_SRCBLEND, pair.source);
    RenderState::SetRenderState(RS_DESTBLEND, pair.destination);
    RenderState::SetRenderState(RS_SRCBLENDALPHA, pair.source);
    RenderState::SetRenderState(RS_DESTBLENDALPHA, pair.destination);
}

// The shader's "ts_SpineTintBlackColour" uniform and the values last sent to it: a slot's dark
// colour only reaches the shader (with a batch flush) when it changes.
struct SkeletonTintBlackCache {
    const ShaderEntry* shader = nullptr;
    int32_t uniform = -1;
    float sent[4] = {};
    bool valid = false;  // `sent` holds what the shader has
};
SkeletonTintBlackCache g_skeletonTintBlack;

void SkeletonDraw_LookUpTintBlack() {
    const ShaderEntry* shader = Shader_GetRequested();
    if (shader == g_skeletonTintBlack.shader) return;
    g_skeletonTintBlack.shader = shader;
    g_skeletonTintBlack.uniform = shader != nullptr ? GR_D3D_GetUniformIndex(*shader, "ts_SpineTintBlackColour") : -1;
    g_skeletonTintBlack.valid = false;
}

void SkeletonDraw_SendTintBlack(const float values[4]) {
    if (g_skeletonTintBlack.uniform < 0) return;
    if (g_skeletonTintBlack.valid && std::equal(values, values + 4, g_skeletonTintBlack.sent)) return;
    Shader_PrepareUniformUpload();
    GR_D3D_SetUniformF(g_skeletonTintBlack.uniform, 4, values);
    std::copy(values, values + 4, g_skeletonTintBlack.sent);
    g_skeletonTintBlack.valid = true;
}

// A line of the collision drawing: a primitive line without a shader, else a plain line list
// over the white texture (no pixel offset), so that the shader sees ordinary textured vertices.
void SkeletonDraw_Line(float x1, float y1, float x2, float y2, uint32_t colour) {
    if (Shader_GetRequested() == nullptr) {
        GR_Draw_LineColour(x1, y1, x2, y2, colour, colour);
        return;
    }
    auto* v = static_cast<VertexTextured*>(GR_Batch_AllocVertices(
        kPrimLineList, GR_Texture_GetHandle(GR_Texture_WhiteId()), kVertexTextured, 2));
    if (v == nullptr) return;
    const uint32_t word = (colour & 0xFFFFFFu) | GR_Draw_GetAlphaByte() << 24;
    const float z = GR_GetDrawDepth();
    v[0] = VertexTextured{0, 0, word, x1, y1, z};
    v[1] = VertexTextured{1, 1, word, x2, y2, z};
}

void SkeletonDraw_Polygon(const std::vector<float>& points, uint32_t colour) {
    const size_t n = points.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        SkeletonDraw_Line(points[i * 2], points[i * 2 + 1], points[j * 2], points[j * 2 + 1], colour);
    }
}

// The point lies strictly on one side of every edge of the convex polygon (either winding).
bool SkeletonDraw_InConvex(const float* points, size_t count, float px, float py) {
    int side = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t j = (i + 1) % count;
        const float cross = (points[j * 2] - points[i * 2]) * (py - points[i * 2 + 1]) -
                            (points[j * 2 + 1] - points[i * 2 + 1]) * (px - points[i * 2]);
        const int sign = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (sign == 0 || (side != 0 && sign != side)) return false;
        side = sign;
    }
    return side != 0;
}

bool SkeletonDraw_AttachmentHolds(const skel::Attachment& attachment, const skel::Slot& slot, float px, float py,
                                  std::vector<float>& world) {
    skel::Attachment_ComputeWorldVertices(attachment, slot, world);
    switch (attachment.type) {
        case skel::AttachmentType::Region: return SkeletonDraw_InConvex(world.data(), 4, px, py);
        case skel::AttachmentType::BoundingBox: return skel::Polygon_ContainsPoint(world, px, py);
        case skel::AttachmentType::Mesh:
            for (size_t t = 0; t + 2 < attachment.triangles.size(); t += 3) {
                float triangle[6];
                for (size_t k = 0; k < 3; ++k) {
                    const size_t index = attachment.triangles[t + k];
                    if (index * 2 + 1 >= world.size()) return false;
                    triangle[k * 2] = world[index * 2], triangle[k * 2 + 1] = world[index * 2 + 1];
                }
                if (SkeletonDraw_InConvex(triangle, 3, px, py)) return true;
            }
            return false;
        case skel::AttachmentType::Clipping: return false;
    }
    return false;
}

void SkeletonDraw_Triangles(int32_t textureId, const float* vertices, const float* uvs, const uint16_t* triangles,
                            size_t count, uint32_t colour) {
    if (count == 0) return;
    auto* v = static_cast<VertexTextured*>(
        GR_Batch_AllocVertices(kPrimTriangleList, GR_Texture_GetHandle(textureId), kVertexTextured, int32_t(count)));
    if (v == nullptr) return;
    const float z = GR_GetDrawDepth();
    for (size_t i = 0; i < count; ++i) {
        const size_t k = triangles[i];
        v[i] = VertexTextured{uvs[k * 2], uvs[k * 2 + 1], colour, vertices[k * 2], vertices[k * 2 + 1], z};
    }
}
}  // namespace

void CSkeletonSprite::RenderSkeleton(skel::Skeleton* skeleton, uint32_t colour, float alpha) {
    if (skeleton == nullptr) return;
    const bool blendModes = Draw_Switches().skeletonBlendModes;
    int32_t saved[4] = {};
    if (blendModes) {
        saved[0] = RenderState::GetRenderState(RS_SRCBLEND), saved[1] = RenderState::GetRenderState(RS_DESTBLEND);
        saved[2] = RenderState::GetRenderState(RS_SRCBLENDALPHA);
        saved[3] = RenderState::GetRenderState(RS_DESTBLENDALPHA);
    }
    const float tintR = float(colour & 0xFF) / 255.0f, tintG = float((colour >> 8) & 0xFF) / 255.0f,
                tintB = float((colour >> 16) & 0xFF) / 255.0f;
    SkeletonDraw_LookUpTintBlack();
    skel::Clipper* clipper = Clipper();
    std::vector<float> vertices, uvs;
    for (skel::Slot* slot : skeleton->drawOrder) {
        const skel::Attachment* attachment = slot->attachment;
        if (attachment != nullptr && attachment->type == skel::AttachmentType::Clipping) {
            skel::Clipper_ClipStart(clipper, *slot, *attachment);
        } else if (attachment != nullptr && attachment->region != nullptr &&
                   (attachment->type == skel::AttachmentType::Region || attachment->type == skel::AttachmentType::Mesh)) {
            const skel::Color& k = skeleton->color;
            const skel::Color& s = slot->color;
            const skel::Color& a = attachment->color;
            const uint32_t packed = SkeletonDraw_Channel(k.r * s.r * a.r * tintR) |
                                    SkeletonDraw_Channel(k.g * s.g * a.g * tintG) << 8 |
                                    SkeletonDraw_Channel(k.b * s.b * a.b * tintB) << 16 |
                                    SkeletonDraw_Channel(k.a * s.a * a.a * alpha) << 24;
            if (blendModes) SkeletonDraw_SetBlend(SkeletonDraw_BlendFactors(slot->data->blendMode, m_premultiplied));
            if (g_skeletonTintBlack.uniform >= 0) {
                const skel::Color dark = slot->hasDark ? slot->dark : skel::Color{0, 0, 0, 0};
                const float values[4] = {dark.r * tintR, dark.g * tintG, dark.b * tintB, alpha};
                SkeletonDraw_SendTintBlack(values);
            }
            skel::Attachment_ComputeWorldVertices(*attachment, *slot, vertices);
            skel::Attachment_GetUVs(*attachment, uvs);
            const bool region = attachment->type == skel::AttachmentType::Region;
            const uint16_t* triangles = region ? skel::kRegionTriangles : attachment->triangles.data();
            const size_t triangleCount = region ? 6 : attachment->triangles.size();
            const skel::AtlasPage* page = attachment->region->page;
            const int32_t texture =
                page->rendererObject != nullptr ? int32_t(reinterpret_cast<intptr_t>(page->rendererObject) - 1) : -1;
            if (skel::Clipper_IsClipping(clipper)) {
                skel::Clipper_ClipTriangles(clipper, vertices.data(), triangles, triangleCount, uvs.data());
                SkeletonDraw_Triangles(texture, clipper->clippedVertices.data(), clipper->clippedUVs.data(),
                                       clipper->clippedTriangles.data(), clipper->clippedTriangles.size(), packed);
            } else {
                SkeletonDraw_Triangles(texture, vertices.data(), uvs.data(), triangles, triangleCount, packed);
            }
        }
        skel::Clipper_ClipEnd(clipper, *slot);
    }
    skel::Clipper_ClipEnd(clipper);
    if (blendModes) {
        RenderState::SetRenderState(RS_SRCBLEND, saved[0]);
        RenderState::SetRenderState(RS_DESTBLEND, saved[1]);
        RenderState::SetRenderState(RS_SRCBLENDALPHA, saved[2]);
        RenderState::SetRenderState(RS_DESTBLENDALPHA, saved[3]);
    }
}

void CSkeletonSprite::Draw(const char* animation, const char* skin, float frame, float x, float y, float xscale,
                           float yscale, float angle, uint32_t colour, float alpha, CInstance* instance,
                           const CSprite* sprite) {
    CSkeletonInstance* state = instance != nullptr ? instance->GetSkeletonState() : nullptr;
    CSkeletonInstance temporary(state == nullptr ? this : nullptr);
    if (state == nullptr) {
        temporary.Init(m_data);
        state = &temporary;
    }
    const char* current = state->GetTrackAnimationName(0);
    if (animation != nullptr && std::strcmp(animation, current) != 0) state->SetAnimation(animation);
    if (animation == nullptr && m_data != nullptr && !m_data->animations.empty() &&
        m_data->animations[0]->name != current)
        state->SetAnimation(nullptr);
    const char* skinNow = state->GetSkin();
    if (skin != nullptr && std::strcmp(skin, skinNow) != 0) state->SetSkin(skin);
    if (std::strcmp(current, state->GetTrackAnimationName(0)) != 0) state->MarkDirty();
    state->Pose(frame, x, y, xscale, yscale, angle, instance, sprite);
    RenderSkeleton(state->Skeleton(), colour, alpha);
}

void CSkeletonSprite::DrawFrame(float frame, float x, float y, float xscale, float yscale, float angle,
                                uint32_t colour, float alpha, const CSprite* sprite) {
    CInstance* instance = SkeletonAnimation_CurrentInstance();
    CSkeletonInstance* state = instance != nullptr ? instance->GetSkeletonState() : nullptr;
    if (state != nullptr) {
        state->Pose(frame, x, y, xscale, yscale, angle, instance, sprite);
        RenderSkeleton(state->Skeleton(), colour, alpha);
        if (state->m_drawCollision) DrawBounds(state->Bounds(), GR_Draw_GetColour());
        return;
    }
    Draw(nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr, sprite);
}

void CSkeletonSprite::DrawTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                               float yscale, float angle, uint32_t colour, float alpha) {
    CSkeletonInstance state(this);
    if (animation != nullptr) state.SetAnimation(animation);
    if (skin != nullptr) state.SetSkin(skin);
    state.PoseAtTime(time, x, y, xscale, yscale, angle);
    RenderSkeleton(state.Skeleton(), colour, alpha);
}

void CSkeletonSprite::DrawInstance(const CSkeletonInstance& source, const char* animation, const char* skin,
                                   float frame, float x, float y, float xscale, float yscale, float angle,
                                   uint32_t colour, float alpha) {
    CSkeletonInstance copy(nullptr);
    copy.CopyFrom(source);
    if (copy.Skeleton() == nullptr) return;
    if (animation != nullptr && std::strcmp(animation, copy.GetTrackAnimationName(0)) != 0) {
        copy.SetAnimation(animation);
        copy.MarkDirty();
    }
    if (skin != nullptr && std::strcmp(skin, copy.GetSkin()) != 0) copy.SetSkin(skin);
    copy.Pose(frame, x, y, xscale, yscale, angle, nullptr, nullptr);
    // The source's choice of attachments wins where the copy holds one of that name itself.
    for (size_t i = 0; i < source.Skeleton()->slots.size(); ++i) {
        const skel::Attachment* attachment = source.Skeleton()->slots[i].attachment;
        const char* slot = source.Skeleton()->slots[i].data->name.c_str();
        copy.SetAttachment(slot, attachment != nullptr ? attachment->name.c_str() : nullptr, attachment != nullptr);
    }
    RenderSkeleton(copy.Skeleton(), colour, alpha);
}

void CSkeletonSprite::DrawBounds(const skel::Bounds* bounds, uint32_t colour) {
    if (bounds == nullptr) return;
    const std::vector<float> box = {bounds->minX, bounds->minY, bounds->maxX, bounds->minY,
                                    bounds->maxX, bounds->maxY, bounds->minX, bounds->maxY};
    SkeletonDraw_Polygon(box, colour);
    for (const std::vector<float>& polygon : bounds->polygons) SkeletonDraw_Polygon(polygon, colour);
}

void CSkeletonSprite::DrawCollision(const char* animation, float frame, float x, float y, float xscale, float yscale,
                                    float angle, uint32_t colour, const CSprite* sprite) {
    CSkeletonInstance state(this);
    if (state.Skeleton() == nullptr) return;
    if (animation != nullptr) state.SetAnimation(animation);
    state.Pose(frame, x, y, xscale, yscale, angle, nullptr, sprite);
    DrawBounds(state.Bounds(), colour);
}

int32_t CSkeletonSprite::FindSlotsAtPoint(CInstance* instance, const char* animation, const char* skin, float frame,
                                          float x, float y, float xscale, float yscale, float angle, float px,
                                          float py, int32_t list) {
    SkeletonAnimation_ListClear(list);
    CSkeletonInstance* state = instance != nullptr ? instance->GetSkeletonState() : nullptr;
    CSkeletonInstance temporary(state == nullptr ? this : nullptr);
    if (state == nullptr) state = &temporary;
    if (state->Skeleton() == nullptr) return 0;
    if (animation != nullptr && std::strcmp(animation, state->GetTrackAnimationName(0)) != 0) {
        state->SetAnimation(animation);
        state->MarkDirty();
    }
    if (skin != nullptr && std::strcmp(skin, state->GetSkin()) != 0) state->SetSkin(skin);
    state->Pose(frame, x, y, xscale, yscale, angle, instance, nullptr);
    int32_t hits = 0;
    std::vector<float> world;
    const std::vector<skel::Slot*>& order = state->Skeleton()->drawOrder;
    for (auto slot = order.rbegin(); slot != order.rend(); ++slot) {
        const skel::Attachment* attachment = (*slot)->attachment;
        if (attachment == nullptr || !SkeletonDraw_AttachmentHolds(*attachment, **slot, px, py, world)) continue;
        SkeletonAnimation_ListAddText(list, (*slot)->data->name.c_str());
        ++hits;
    }
    return hits;
}
