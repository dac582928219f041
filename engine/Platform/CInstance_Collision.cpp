// Collision questions about an instance, answered in three stages: its integer bounding box, then
// the oriented rectangle when the sprite asks for one (or a precise test follows), then the
// sprite's per-pixel masks.
#include <algorithm>
#include <cmath>

#include "Files/Code/Code_Value.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Math.h"
#include "Platform/CInstance.h"

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Platform/CInstance_Quad.h"

namespace {

bool IsDestroyed(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED) != 0;
}

bool HasFrames(const CSprite* sprite) { return sprite != nullptr && sprite->m_frameCount > 0; }

SpriteRect BoxOf(const CInstance* instance) {
    return {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
            instance->m_bboxBottom};
}

int32_t FrameOf(const CInstance* instance) {
    return Real_TruncateToInt32(instance->m_imageIndex);
}

// The shape's extent misses the box: it starts at or after right + 1, or ends before left
// (likewise vertically). Compared in double so that right + 1 cannot overflow.
bool ExtentMissesBox(const CInstance* instance, float x1, float y1, float x2, float y2) {
    const double minX = std::min(x1, x2);
    const double maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2);
    const double maxY = std::max(y1, y2);
    return minX >= static_cast<double>(instance->m_bboxRight) + 1.0 ||
           maxX < instance->m_bboxLeft ||
           minY >= static_cast<double>(instance->m_bboxBottom) + 1.0 ||
           maxY < instance->m_bboxTop;
}

// An instance with a skeleton state takes its box from the skeleton's bounding polygons when it
// has any: the box is then fresh and the instance precise. The instance is the current skeleton
// instance meanwhile, so that posing runs its animation-update event.
bool SkeletonBoxComputed(CInstance* instance) {
    CSkeletonInstance* state = instance->m_skeletonState;
    if (state == nullptr) return false;
    CInstance* previous = SkeletonAnimation_CurrentInstance();
    SkeletonAnimation_SetCurrentInstance(instance);
    int32_t box[4];
    const bool computed = state->GetBoundingBox(instance->GetImageIndex(), instance->m_x, instance->m_y,
                                                instance->m_imageXScale, instance->m_imageYScale,
                                                instance->m_imageAngle, instance, box);
    SkeletonAnimation_SetCurrentInstance(previous);
    if (!computed) return false;
    instance->m_bboxLeft = box[0], instance->m_bboxTop = box[1];
    instance->m_bboxRight = box[2], instance->m_bboxBottom = box[3];
    instance->m_instanceFlags = (instance->m_instanceFlags & ~INSTANCE_FLAG_BBOX_DIRTY) | INSTANCE_FLAG_PRECISE_MASK;
    return true;
}

}  // namespace

void CInstance::RefreshBoxForTest() {
    SkeletonBoxComputed(this);
    if ((m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) ComputeBoundingBox(true);
}

bool CInstance::CollidePoint(float x, float y, bool precise) {
    RefreshBoxForTest();
    if (x >= static_cast<double>(m_bboxRight) + 1.0 || x < m_bboxLeft ||
        y >= static_cast<double>(m_bboxBottom) + 1.0 || y < m_bboxTop || IsDestroyed(this)) {
        return false;
    }
    CSprite* sprite = MaskSprite();
    if (!HasFrames(sprite)) return false;
    if (sprite->m_rotatedRectMask && !QuadHitsPoint(x, y)) return false;
    if (!precise || !sprite->m_precise) return true;
    if (m_skeletonState != nullptr)
        return m_skeletonState->CollidePoint(GetImageIndex(), m_x, m_y, m_imageXScale, m_imageYScale, m_imageAngle, x, y);
    return sprite->CollidePoint(FrameOf(this), BoxOf(this), Math_NearestInt32(m_x),
                                Math_NearestInt32(m_y), m_imageXScale, m_imageYScale,
                                m_imageAngle, Math_NearestInt32(x), Math_NearestInt32(y));
}

bool CInstance::CollideRectangle(float x1, float y1, float x2, float y2, bool precise) {
    RefreshBoxForTest();
    if (ExtentMissesBox(this, x1, y1, x2, y2) || IsDestroyed(this)) return false;
    CSprite* sprite = MaskSprite();
    if (!HasFrames(sprite)) return false;
    if (sprite->m_rotatedRectMask && !QuadHitsRect(x1, y1, x2, y2)) return false;
    if (!precise || (m_instanceFlags & INSTANCE_FLAG_PRECISE_MASK) == 0) return true;
    if (m_skeletonState != nullptr)
        return m_skeletonState->CollideRectangle(GetImageIndex(), m_x, m_y, m_imageXScale, m_imageYScale,
                                                 m_imageAngle, x1, y1, x2, y2);
    const SpriteRect rectangle = {Math_NearestInt32(std::min(x1, x2)),
                                  Math_NearestInt32(std::min(y1, y2)),
                                  Math_NearestInt32(std::max(x1, x2)),
                                  Math_NearestInt32(std::max(y1, y2))};
    return sprite->CollideRectangle(FrameOf(this), BoxOf(this), Math_NearestInt32(m_x),
                                    Math_NearestInt32(m_y), m_imageXScale, m_imageYScale,
                                    m_imageAngle, rectangle);
}

bool CInstance::CollideLine(float x1, float y1, float x2, float y2, bool precise) {
    RefreshBoxForTest();
    if (ExtentMissesBox(this, x1, y1, x2, y2) || IsDestroyed(this)) return false;

    // Clip the segment, taken from left to right, to the box's columns.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float left = static_cast<float>(m_bboxLeft);
    const float rightEdge = static_cast<float>(static_cast<double>(m_bboxRight) + 1.0);
    // A segment that needs clipping runs across a column edge, so it is not vertical.
    if (x1 < left || x2 > rightEdge) {
        const float slope = (y2 - y1) / (x2 - x1);
        if (x1 < left) {
            y1 += (left - x1) * slope;
            x1 = left;
        }
        if (x2 > rightEdge) {
            y2 -= (x2 - rightEdge) * slope;
            x2 = rightEdge;
        }
    }
    const double bottomEdge = static_cast<double>(m_bboxBottom) + 1.0;
    if ((y1 < m_bboxTop && y2 < m_bboxTop) || (y1 >= bottomEdge && y2 >= bottomEdge)) {
        return false;
    }

    CSprite* sprite = MaskSprite();
    if (!HasFrames(sprite)) return false;
    if (sprite->m_rotatedRectMask && !QuadHitsLine(x1, y1, x2, y2)) return false;
    if (!precise || (m_instanceFlags & INSTANCE_FLAG_PRECISE_MASK) == 0) return true;
    if (m_skeletonState != nullptr)
        return m_skeletonState->CollideLine(GetImageIndex(), m_x, m_y, m_imageXScale, m_imageYScale, m_imageAngle, x1,
                                            y1, x2, y2);
    return sprite->CollideLine(FrameOf(this), BoxOf(this), Math_NearestInt32(m_x),
                               Math_NearestInt32(m_y), m_imageXScale, m_imageYScale, m_imageAngle,
                               Math_NearestInt32(x1), Math_NearestInt32(y1),
                               Math_NearestInt32(x2), Math_NearestInt32(y2));
}

bool CInstance::CollideEllipse(float x1, float y1, float x2, float y2, bool precise) {
    RefreshBoxForTest();
    if (ExtentMissesBox(this, x1, y1, x2, y2) || IsDestroyed(this)) return false;
    const SpriteRect ellipse = {Math_NearestInt32(std::min(x1, x2)),
                                Math_NearestInt32(std::min(y1, y2)),
                                Math_NearestInt32(std::max(x1, x2)),
                                Math_NearestInt32(std::max(y1, y2))};
    // A flat ellipse is its rectangle.
    if (ellipse.left == ellipse.right || ellipse.top == ellipse.bottom) {
        return CollideRectangle(x1, y1, x2, y2, precise);
    }

    // Unless the centre lies within the box's columns or rows, a corner of the box must lie in
    // the ellipse.
    const int64_t cx = (static_cast<int64_t>(ellipse.left) + ellipse.right) / 2;
    const int64_t cy = (static_cast<int64_t>(ellipse.top) + ellipse.bottom) / 2;
    const bool centreAligned = (cx >= m_bboxLeft && cx <= m_bboxRight) ||
                               (cy >= m_bboxTop && cy <= m_bboxBottom);
    if (!centreAligned) {
        const int32_t cornersX[4] = {m_bboxLeft, m_bboxLeft, m_bboxRight, m_bboxRight};
        const int32_t cornersY[4] = {m_bboxTop, m_bboxBottom, m_bboxTop, m_bboxBottom};
        bool cornerInside = false;
        for (int i = 0; i < 4 && !cornerInside; ++i) {
            cornerInside = Rect_ContainsPointInEllipse(ellipse.left, ellipse.top, ellipse.right,
                                                       ellipse.bottom, cornersX[i], cornersY[i]);
        }
        if (!cornerInside) return false;
    }

    CSprite* sprite = MaskSprite();
    if (!HasFrames(sprite)) return false;
    if (sprite->m_rotatedRectMask && !QuadHitsEllipse(x1, y1, x2, y2)) return false;
    if (!precise || (m_instanceFlags & INSTANCE_FLAG_PRECISE_MASK) == 0) return true;
    if (m_skeletonState != nullptr) {
        const int32_t rectangle[4] = {ellipse.left, ellipse.top, ellipse.right, ellipse.bottom};
        return m_skeletonState->CollideEllipse(GetImageIndex(), m_x, m_y, m_imageXScale, m_imageYScale,
                                               m_imageAngle, rectangle);
    }
    return sprite->CollideEllipse(FrameOf(this), BoxOf(this), Math_NearestInt32(m_x),
                                  Math_NearestInt32(m_y), m_imageXScale, m_imageYScale,
                                  m_imageAngle, ellipse);
}

bool CInstance::CollideInstance(CInstance* other, bool precise, bool refreshBoxes) {
    if (other == this || IsDestroyed(this) || IsDestroyed(other)) return false;
    if (m_skeletonState != nullptr && m_maskIndex < 0) return CollideSkeleton(other, precise);
    if (other->m_skeletonState != nullptr && other->m_maskIndex < 0) {
        return other->CollideSkeleton(this, precise);
    }
    if (refreshBoxes) {
        if ((other->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) {
            other->ComputeBoundingBox(true);
        }
        if ((m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) ComputeBoundingBox(true);
    }
    const bool boxesOverlap = static_cast<int64_t>(other->m_bboxLeft) < int64_t{m_bboxRight} + 1 &&
                              other->m_bboxRight >= m_bboxLeft &&
                              static_cast<int64_t>(other->m_bboxTop) < int64_t{m_bboxBottom} + 1 &&
                              other->m_bboxBottom >= m_bboxTop;
    if (!boxesOverlap) return false;

    CSprite* mine = MaskSprite();
    CSprite* theirs = other->MaskSprite();
    if (!HasFrames(mine) || !HasFrames(theirs)) return false;
    const bool eitherPrecise = mine->m_precise || theirs->m_precise;
    if (mine->m_rotatedRectMask || theirs->m_rotatedRectMask || (precise && eitherPrecise)) {
        if (!QuadHitsInstance(other)) return false;
    }
    if (!precise || !eitherPrecise) return true;
    return mine->CollideSprite(FrameOf(this), BoxOf(this), Math_NearestInt32(m_x),
                               Math_NearestInt32(m_y), m_imageXScale, m_imageYScale, m_imageAngle,
                               theirs, FrameOf(other), BoxOf(other), Math_NearestInt32(other->m_x),
                               Math_NearestInt32(other->m_y), other->m_imageXScale,
                               other->m_imageYScale, other->m_imageAngle);
}

// This instance holds a skeleton state. Both take their boxes (from their skeletons where they
// can), which must overlap; a precise test then crosses the polygons' edges of two skeletons, or
// looks for a solid pixel of the other's mask inside this skeleton's polygons.
bool CInstance::CollideSkeleton(CInstance* other, bool precise) {
    CSkeletonInstance* mine = m_skeletonState;
    CSkeletonInstance* theirs = other->m_maskIndex < 0 ? other->GetSkeletonState() : nullptr;
    RefreshBoxForTest();
    other->RefreshBoxForTest();
    const bool boxesOverlap = static_cast<int64_t>(other->m_bboxLeft) < int64_t{m_bboxRight} + 1 &&
                              other->m_bboxRight >= m_bboxLeft &&
                              static_cast<int64_t>(other->m_bboxTop) < int64_t{m_bboxBottom} + 1 &&
                              other->m_bboxBottom >= m_bboxTop;
    if (!boxesOverlap) return false;
    CSprite* theirSprite = other->MaskSprite();
    if (!HasFrames(theirSprite)) return false;
    const CSprite* mySprite = Sprite_Get(m_spriteIndex);
    if (!precise || !((mySprite != nullptr && mySprite->m_precise) || theirSprite->m_precise)) return true;
    if (theirs != nullptr) {
        return mine->CollideSkeleton(GetImageIndex(), m_x, m_y, m_imageXScale, m_imageYScale, m_imageAngle, *theirs,
                                     other->GetImageIndex(), other->m_x, other->m_y, other->m_imageXScale,
                                     other->m_imageYScale, other->m_imageAngle);
    }
    const int32_t box[4] = {other->m_bboxLeft, other->m_bboxTop, other->m_bboxRight, other->m_bboxBottom};
    return mine->CollideSpriteMask(GetImageIndex(), m_x, m_y, m_imageXScale, m_imageYScale, m_imageAngle, theirSprite,
                                   box, FrameOf(other), float(Math_NearestInt32(other->m_x)),
                                   float(Math_NearestInt32(other->m_y)), other->m_imageXScale,
                                   other->m_imageYScale, other->m_imageAngle);
}
