// An instance's integer bounding box and its oriented rectangle, both from the mask sprite's box
// and origin under the image scales and angle.
#include <algorithm>
#include <cmath>
#include <utility>

#include "Files/Code/Code_Value.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Math.h"
#include "Platform/CInstance.h"
#include "Platform/CInstance_Quad.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

// right - 1 and bottom - 1 wrap like the processor's 32-bit arithmetic (the lowest int32 that a
// failed conversion gives must not overflow).
int32_t MinusOne(int32_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) - 1u);
}

// The sprite box's extents relative to the origin, scaled: x0..x1 and y0..y1.
struct ScaledExtents {
    float x0;
    float x1;
    float y0;
    float y1;
};
ScaledExtents ExtentsOf(const CSprite& sprite, float xscale, float yscale) {
    const float ox = static_cast<float>(sprite.m_xOrigin);
    const float oy = static_cast<float>(sprite.m_yOrigin);
    const float l = static_cast<float>(std::min(sprite.m_bboxLeft, sprite.m_bboxRight));
    const float r = static_cast<float>(std::max(sprite.m_bboxLeft, sprite.m_bboxRight));
    const float t = static_cast<float>(std::min(sprite.m_bboxTop, sprite.m_bboxBottom));
    const float b = static_cast<float>(std::max(sprite.m_bboxTop, sprite.m_bboxBottom));
    return {xscale * (l - ox), xscale * (r - ox + 1.0f), yscale * (t - oy),
            yscale * (b - oy + 1.0f)};
}

}  // namespace

CSprite* CInstance::MaskSprite() const {
    return Sprite_Get(m_maskIndex >= 0 ? m_maskIndex : m_spriteIndex);
}

void CInstance::ComputeBoundingBox(bool updateSpatialIndex) {
    const SpatialRect previous = {m_bboxLeft, m_bboxTop, m_bboxRight, m_bboxBottom};
    const CSprite* sprite = MaskSprite();
    if (sprite == nullptr) {
        m_bboxLeft = m_bboxRight = Real_TruncateToInt32(m_x);
        m_bboxTop = m_bboxBottom = Real_TruncateToInt32(m_y);
        m_instanceFlags &= ~(INSTANCE_FLAG_PRECISE_MASK | INSTANCE_FLAG_BBOX_DIRTY);
        return;
    }

    if (m_imageAngle == 0.0f) {
        const float L = static_cast<float>(sprite->m_bboxLeft);
        const float T = static_cast<float>(sprite->m_bboxTop);
        const float width = static_cast<float>(sprite->m_bboxRight) - L + 1.0f;
        const float height = static_cast<float>(sprite->m_bboxBottom) - T + 1.0f;
        int32_t left = Math_NearestInt32((L - static_cast<float>(sprite->m_xOrigin)) * m_imageXScale + m_x);
        int32_t right = Math_NearestInt32(width * m_imageXScale + static_cast<float>(left));
        if (left > right) std::swap(left, right);
        int32_t top = Math_NearestInt32((T - static_cast<float>(sprite->m_yOrigin)) * m_imageYScale + m_y);
        int32_t bottom = Math_NearestInt32(height * m_imageYScale + static_cast<float>(top));
        if (top > bottom) std::swap(top, bottom);
        m_bboxLeft = left;
        m_bboxTop = top;
        m_bboxRight = MinusOne(right);
        m_bboxBottom = MinusOne(bottom);
    } else {
        const ScaledExtents e = ExtentsOf(*sprite, m_imageXScale, m_imageYScale);
        const float r = m_imageAngle * kSinglePi / 180.0f;
        const float c = std::cos(r);
        const float s = std::sin(r);
        m_bboxLeft = Math_NearestInt32(m_x + std::min(c * e.x0, c * e.x1) + std::min(s * e.y0, s * e.y1));
        m_bboxRight = MinusOne(
            Math_NearestInt32(m_x + std::max(c * e.x0, c * e.x1) + std::max(s * e.y0, s * e.y1)));
        m_bboxTop = Math_NearestInt32(m_y + std::min(c * e.y0, c * e.y1) - std::max(s * e.x0, s * e.x1));
        m_bboxBottom = MinusOne(
            Math_NearestInt32(m_y + std::max(c * e.y0, c * e.y1) - std::min(s * e.x0, s * e.x1)));
    }

    m_instanceFlags = sprite->m_precise ? (m_instanceFlags | INSTANCE_FLAG_PRECISE_MASK)
                                        : (m_instanceFlags & ~INSTANCE_FLAG_PRECISE_MASK);
    m_instanceFlags &= ~INSTANCE_FLAG_BBOX_DIRTY;
    if (updateSpatialIndex) SpatialIndex_UpdateEntry(this, previous);
}

// The corners turn by -angle about the instance position, offset by half a pixel so that they
// run along pixel edges.
InstanceQuad CInstance::GetQuad() const {
    InstanceQuad quad = {};
    const CSprite* sprite = MaskSprite();
    if (sprite == nullptr) return quad;
    const ScaledExtents e = ExtentsOf(*sprite, m_imageXScale, m_imageYScale);
    const double u = static_cast<double>(m_x) - 0.5;
    const double t = static_cast<double>(m_y) - 0.5;
    const float r = -m_imageAngle * kSinglePi / 180.0f;
    const double c = std::cos(static_cast<double>(r));
    const double s = std::sin(static_cast<double>(r));
    const double w[4] = {e.x0, e.x1, e.x1, e.x0};
    const double h[4] = {e.y0, e.y0, e.y1, e.y1};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = c * w[i] - s * h[i] + u;
        quad.y[i] = c * h[i] + s * w[i] + t;
    }
    return quad;
}

bool CInstance::QuadHitsInstance(const CInstance* other) const {
    return Quad_OverlapsQuad(GetQuad(), other->GetQuad());
}

bool CInstance::QuadHitsRect(float x1, float y1, float x2, float y2) const {
    const InstanceQuad rectangle = {{x1, x2, x2, x1}, {y1, y1, y2, y2}};
    return Quad_OverlapsQuad(GetQuad(), rectangle);
}

bool CInstance::QuadHitsEllipse(float x1, float y1, float x2, float y2) const {
    return Quad_OverlapsEllipse(GetQuad(), (x1 + x2) / 2.0f, (y1 + y2) / 2.0f,
                                std::fabs(x1 - x2) / 2.0f, std::fabs(y2 - y1) / 2.0f);
}

bool CInstance::QuadHitsLine(float x1, float y1, float x2, float y2) const {
    return Quad_OverlapsSegment(GetQuad(), x1, y1, x2, y2);
}

bool CInstance::QuadHitsPoint(float x, float y) const {
    return Quad_ContainsPoint(GetQuad(), x, y);
}
