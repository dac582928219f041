// Rule-based moves of an instance and box distances.
#include "Files/Motion/Motion_Move.h"

#include <algorithm>
#include <cmath>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Iterator.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Collision.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Math.h"
#include "Files/Support/Support_Random.h"
#include "Platform/CInstance.h"

namespace {

constexpr float kMovePi = 3.1415927f;
constexpr float kMoveNoDistance = 1000000.0f;

bool MoveRequireInstance(CInstance* self) {
    if (Self_IsInstance(self)) return true;
    Code_Error("current self is not an instance");
    return false;
}

bool MoveIsFree(CInstance* self, float x, float y, bool all) {
    return all ? Place_Empty(self, x, y, -3) : Place_Free(self, x, y);
}

int32_t MoveStepCount(float maxDistance) {
    return maxDistance <= 0.0f ? 1000 : Math_NearestInt32(maxDistance);
}

void MoveRefreshBox(CInstance* instance) {
    if ((instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) {
        instance->ComputeBoundingBox(true);
    }
}

bool MoveHasShape(const CInstance* instance) {
    return Sprite_Exists(instance->m_spriteIndex) || Sprite_Exists(instance->m_maskIndex);
}

void MovePlainBounce(CInstance* self, bool all) {
    const float x = self->m_x;
    const float y = self->m_y;
    const bool horizontalFree = MoveIsFree(self, x + self->m_hspeed, y, all);
    const bool verticalFree = MoveIsFree(self, x, y + self->m_vspeed, all);
    bool flipH = !horizontalFree;
    bool flipV = !verticalFree;
    if (horizontalFree && verticalFree) {
        const bool diagonalFree = MoveIsFree(self, x + self->m_hspeed, y + self->m_vspeed, all);
        flipH = flipV = !diagonalFree;
    }
    if (flipH) self->SetHSpeed(-self->m_hspeed);
    if (flipV) self->SetVSpeed(-self->m_vspeed);
}

// Searches both ways around the rounded direction for free test points and turns to the
// direction between the two first free ones, mirrored.
void MoveAdvancedBounce(CInstance* self, bool all, bool blocked) {
    const float h = std::nearbyint(self->m_direction / 10.0f) * 10.0f;
    const float x = self->m_x;
    const float y = self->m_y;
    const float speed = self->m_speed;
    auto freeAlong = [&](float angle) {
        const MotionUnit unit = Motion_Unit(angle);
        return MoveIsFree(self, x + unit.c * speed, y - unit.s * speed, all);
    };
    float e = h - 350.0f;
    for (int32_t k = 1; k <= 35; ++k) {
        const float candidate = h - 10.0f * static_cast<float>(k);
        if (freeAlong(candidate)) {
            e = candidate;
            break;
        }
        blocked = true;
    }
    float l = h + 350.0f;
    bool foundL = false;
    for (int32_t k = 1; k <= 35; ++k) {
        const float candidate = h + 10.0f * static_cast<float>(k);
        if (freeAlong(candidate)) {
            l = candidate;
            foundL = true;
            break;
        }
        blocked = true;
    }
    if (foundL && !blocked) return;
    self->SetDirection(l + e + 180.0f - h);
}

// The low and high ends of an axis of random placement: draws only over a positive range.
float MoveRandomAxis(int32_t low, int32_t high, int32_t snap) {
    if (high <= low) return static_cast<float>(low);
    float value = static_cast<float>(low + Random_Below(high - low));
    if (snap > 0) value = std::floor(value / static_cast<float>(snap)) * static_cast<float>(snap);
    return value;
}

bool MoveOffGrid(double value, double snap) {
    return snap > 0.0 && std::fabs(value - std::nearbyint(value / snap) * snap) >= 0.001;
}

float MoveGap(int32_t aLow, int32_t aHigh, int32_t bLow, int32_t bHigh) {
    if (aHigh < bLow) return static_cast<float>(static_cast<int64_t>(bLow) - aHigh);
    if (bHigh < aLow) return static_cast<float>(static_cast<int64_t>(aLow) - bHigh);
    return 0.0f;
}

}  // namespace

MotionUnit Motion_Unit(float degrees) {
    const float radians = degrees * kMovePi / 180.0f;
    return {static_cast<float>(std::cos(static_cast<double>(radians))),
            static_cast<float>(std::sin(static_cast<double>(radians)))};
}

void Move_Contact(CInstance* self, float direction, float maxDistance, bool all) {
    if (!MoveRequireInstance(self)) return;
    const int32_t steps = MoveStepCount(maxDistance);
    if (!MoveIsFree(self, self->m_x, self->m_y, all)) return;
    const MotionUnit unit = Motion_Unit(direction);
    for (int32_t i = 0; i < steps; ++i) {
        const float x = self->m_x + unit.c;
        const float y = self->m_y - unit.s;
        if (!MoveIsFree(self, x, y, all)) return;
        self->SetPosition(x, y);
    }
}

void Move_Outside(CInstance* self, float direction, float maxDistance, bool all) {
    if (!MoveRequireInstance(self)) return;
    const int32_t steps = MoveStepCount(maxDistance);
    const MotionUnit unit = Motion_Unit(direction);
    for (int32_t moved = 0; moved < steps && !MoveIsFree(self, self->m_x, self->m_y, all);
         ++moved) {
        self->SetPosition(self->m_x + unit.c, self->m_y - unit.s);
    }
}

void Move_Bounce(CInstance* self, bool advanced, bool all) {
    if (!MoveRequireInstance(self)) return;
    bool blocked = false;
    if (!MoveIsFree(self, self->m_x, self->m_y, all)) {
        self->SetPosition(self->m_xPrevious, self->m_yPrevious);
        blocked = true;
    }
    if (advanced) {
        MoveAdvancedBounce(self, all, blocked);
    } else {
        MovePlainBounce(self, all);
    }
}

void Move_Snap(CInstance* self, float hsnap, float vsnap) {
    if (!MoveRequireInstance(self)) return;
    float x = self->m_x;
    float y = self->m_y;
    if (hsnap > 0.0f) x = std::nearbyint(x / hsnap) * hsnap;
    if (vsnap > 0.0f) y = std::nearbyint(y / vsnap) * vsnap;
    self->SetPosition(x, y);
}

void Move_TowardsPoint(CInstance* self, float x, float y, float speed) {
    if (!Self_IsInstance(self)) return;
    self->SetHSpeed(x - self->m_x);
    self->SetVSpeed(y - self->m_y);
    self->SetSpeed(speed);
}

void Motion_SetDirect(CInstance* self, float direction, float speed) {
    if (!Self_IsInstance(self)) return;
    self->SetDirection(direction);
    self->SetSpeed(speed);
}

void Move_Random(CInstance* self, int32_t hsnap, int32_t vsnap) {
    const CRoom* room = g_RunRoom;
    if (room == nullptr || !Self_IsInstance(self)) return;
    int32_t xLow = 0;
    int32_t xHigh = room->m_width;
    int32_t yLow = 0;
    int32_t yHigh = room->m_height;
    if (MoveHasShape(self)) {
        MoveRefreshBox(self);
        const float width = static_cast<float>(room->m_width);
        const float height = static_cast<float>(room->m_height);
        xLow = Math_NearestInt32(self->m_x - static_cast<float>(self->m_bboxLeft));
        xHigh = Math_NearestInt32(width + self->m_x - static_cast<float>(self->m_bboxRight));
        yLow = Math_NearestInt32(self->m_y - static_cast<float>(self->m_bboxTop));
        yHigh = Math_NearestInt32(height + self->m_y - static_cast<float>(self->m_bboxBottom));
    }
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        const float x = MoveRandomAxis(xLow, xHigh, hsnap);
        const float y = MoveRandomAxis(yLow, yHigh, vsnap);
        if (Place_Free(self, x, y)) {
            self->SetPosition(x, y);
            return;
        }
    }
}

bool Move_IsSnapped(const CInstance* self, double hsnap, double vsnap) {
    return !MoveOffGrid(self->m_x, hsnap) && !MoveOffGrid(self->m_y, vsnap);
}

void Move_Wrap(CInstance* self, bool horizontal, bool vertical, float margin) {
    const CRoom* room = g_RunRoom;
    if (room == nullptr || !Self_IsInstance(self)) return;
    const float width = static_cast<float>(room->m_width);
    const float height = static_cast<float>(room->m_height);
    if (horizontal) {
        if (self->m_x < -margin) self->SetPosition(self->m_x + width + 2.0f * margin, self->m_y);
        if (self->m_x > width + margin) {
            self->SetPosition(self->m_x - width - 2.0f * margin, self->m_y);
        }
    }
    if (vertical) {
        if (self->m_y < -margin) self->SetPosition(self->m_x, self->m_y + height + 2.0f * margin);
        if (self->m_y > height + margin) {
            self->SetPosition(self->m_x, self->m_y - height - 2.0f * margin);
        }
    }
}

double Instance_PointDistance(CInstance* self, double x, double y) {
    MoveRefreshBox(self);
    double dx = 0.0;
    if (x < self->m_bboxLeft) dx = x - self->m_bboxLeft;
    if (x > self->m_bboxRight) dx = x - self->m_bboxRight;
    double dy = 0.0;
    if (y < self->m_bboxTop) dy = y - self->m_bboxTop;
    if (y > self->m_bboxBottom) dy = y - self->m_bboxBottom;
    return std::sqrt(dx * dx + dy * dy);
}

float Instance_BoxDistance(CInstance* a, CInstance* b) {
    if (a == nullptr || a == b || !Instance_IsLive(a)) return kMoveNoDistance;
    MoveRefreshBox(a);
    MoveRefreshBox(b);
    const float gx = MoveGap(a->m_bboxLeft, a->m_bboxRight, b->m_bboxLeft, b->m_bboxRight);
    const float gy = MoveGap(a->m_bboxTop, a->m_bboxBottom, b->m_bboxTop, b->m_bboxBottom);
    return std::sqrt(gx * gx + gy * gy);
}

float Instance_TargetDistance(CInstance* self, CInstance* other, int32_t target) {
    float best = kMoveNoDistance;
    if (!Self_IsInstance(self)) return best;
    InstanceIterator iterator;
    iterator.Init(target, self, other);
    for (CInstance* instance = iterator.Current(); instance != nullptr;
         iterator.Advance(), instance = iterator.Current()) {
        if (instance == self || !Self_IsInstance(instance) || !Instance_IsLive(instance)) continue;
        best = std::min(best, Instance_BoxDistance(instance, self));
    }
    return best;
}
