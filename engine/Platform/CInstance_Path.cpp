// An instance moving along a path asset: the path record's setters, starting a path and the
// per-step advance with its end actions.
#include <algorithm>
#include <cmath>

#include "Files/Path/Path_Main.h"
#include "Platform/CInstance.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

// Positions stay within [0, 1]; a position that is not a number (a path scale of 0 divides by
// zero) counts as the start.
float ClampPathPosition(float position) {
    if (std::isnan(position)) return 0.0f;
    return std::clamp(position, 0.0f, 1.0f);
}

// A path offset (dx, dy) turned by the orientation and scaled, as the instance follows it.
struct PathTransform {
    float c;
    float s;
    float scale;

    float X(float dx, float dy) const { return (c * dx + s * dy) * scale; }
    float Y(float dx, float dy) const { return (c * dy - s * dx) * scale; }
};

}  // namespace

void PathState_Init(CPathAndTimeline* record) { *record = CPathAndTimeline{}; }

CPathAndTimeline* CInstance::PathRecord() {
    if (m_pathAndTimeline == nullptr) {
        m_pathAndTimeline = new CPathAndTimeline();
        PathState_Init(m_pathAndTimeline);
    }
    return m_pathAndTimeline;
}

void PathRec_SetIndex(CInstance* instance, int32_t path) { instance->PathRecord()->pathIndex = path; }
void PathRec_SetPosition(CInstance* instance, float position) {
    instance->PathRecord()->pathPosition = ClampPathPosition(position);
}
void PathRec_SetPositionPrevious(CInstance* instance, float position) {
    instance->PathRecord()->pathPositionPrevious = ClampPathPosition(position);
}
void PathRec_SetSpeed(CInstance* instance, float speed) { instance->PathRecord()->pathSpeed = speed; }
void PathRec_SetScale(CInstance* instance, float scale) { instance->PathRecord()->pathScale = scale; }
void PathRec_SetOrientation(CInstance* instance, float degrees) {
    instance->PathRecord()->pathOrientation = degrees;
}
void PathRec_SetEndAction(CInstance* instance, int32_t action) {
    instance->PathRecord()->pathEndAction = action;
}
void PathRec_SetOriginX(CInstance* instance, float x) { instance->PathRecord()->pathOriginX = x; }
void PathRec_SetOriginY(CInstance* instance, float y) { instance->PathRecord()->pathOriginY = y; }

void CInstance::StartPath(int32_t path, float speed, float scale, float orientation,
                          bool relative, int32_t endAction) {
    PathRec_SetIndex(this, path);
    if (path < 0) return;
    const CPath* asset = Path_Get(path);
    if (asset == nullptr || !(asset->GetLength() > 0.0f)) {
        PathRec_SetIndex(this, -1);
        return;
    }
    PathRec_SetSpeed(this, speed);
    PathRec_SetPosition(this, speed >= 0.0f ? 0.0f : 1.0f);
    PathRec_SetPositionPrevious(this, m_pathAndTimeline->pathPosition);
    PathRec_SetScale(this, scale);
    if (scale < 0.0f) {
        PathRec_SetIndex(this, -1);
        return;
    }
    PathRec_SetOrientation(this, orientation);
    PathRec_SetEndAction(this, endAction);
    if (relative) {
        PathRec_SetOriginX(this, m_x);
        PathRec_SetOriginY(this, m_y);
        return;
    }
    const PathPosition from = asset->GetPosition(speed < 0.0f ? 1.0f : 0.0f);
    SetPosition(from.x, from.y);
    const PathPosition start = asset->GetPosition(0.0f);
    PathRec_SetOriginX(this, start.x);
    PathRec_SetOriginY(this, start.y);
}

bool CInstance::FollowPath() {
    CPathAndTimeline* record = m_pathAndTimeline;
    if (record == nullptr) return false;
    const CPath* path = Path_Get(record->pathIndex);
    if (path == nullptr) return false;
    const float length = path->GetLength();
    if (!(length > 0.0f)) return false;

    const float o = record->pathOrientation * kSinglePi / 180.0f;
    const PathTransform turn = {std::cos(o), std::sin(o), record->pathScale};
    const PathPosition here = path->GetPosition(record->pathPosition);
    PathRec_SetPosition(this, record->pathPosition + record->pathSpeed *
                                                         (here.speed / (record->pathScale * 100.0f)) /
                                                         length);

    // The clamped position can only reach an end by landing on it.
    bool result = false;
    const float position = record->pathPosition;
    if (position == 0.0f || position == 1.0f) {
        result = record->pathSpeed != 0.0f;
        const bool atStart = position == 0.0f && record->pathSpeed < 0.0f;
        const bool atEnd = position == 1.0f && record->pathSpeed > 0.0f;
        if (atStart || atEnd) {
            switch (record->pathEndAction) {
                case PATH_END_STOP:
                    PathRec_SetPosition(this, atStart ? 0.0f : 1.0f);
                    PathRec_SetIndex(this, -1);
                    break;
                case PATH_END_RESTART:
                    PathRec_SetPosition(this, atStart ? position + 1.0f : position - 1.0f);
                    break;
                case PATH_END_CONTINUE: {
                    const PathPosition first = path->GetPosition(0.0f);
                    const PathPosition last = path->GetPosition(1.0f);
                    const float dx = last.x - first.x;
                    const float dy = last.y - first.y;
                    const float sign = atStart ? -1.0f : 1.0f;
                    PathRec_SetPosition(this, atStart ? position + 1.0f : position - 1.0f);
                    PathRec_SetOriginX(this, record->pathOriginX + sign * turn.X(dx, dy));
                    PathRec_SetOriginY(this, record->pathOriginY + sign * turn.Y(dx, dy));
                    break;
                }
                case PATH_END_REVERSE:
                    if (atStart) {
                        PathRec_SetPosition(this, -position);
                        PathRec_SetSpeed(this, std::fabs(record->pathSpeed));
                    } else {
                        PathRec_SetPosition(this, 2.0f - position);
                        PathRec_SetSpeed(this, -std::fabs(record->pathSpeed));
                    }
                    break;
                default:
                    PathRec_SetPosition(this, 1.0f);
                    PathRec_SetIndex(this, -1);
                    break;
            }
        }
    }

    const PathPosition first = path->GetPosition(0.0f);
    const PathPosition now = path->GetPosition(record->pathPosition);
    const float dx = now.x - first.x;
    const float dy = now.y - first.y;
    const float targetX = record->pathOriginX + turn.X(dx, dy);
    const float targetY = record->pathOriginY + turn.Y(dx, dy);

    // The step's vector sets the direction; the instance itself does not keep moving.
    if (targetX - m_x != m_hspeed) {
        m_hspeed = targetX - m_x;
        UpdateSpeedFromHV();
    }
    if (targetY - m_y != m_vspeed) {
        m_vspeed = targetY - m_y;
        UpdateSpeedFromHV();
    }
    if (m_speed != 0.0f) {
        m_speed = 0.0f;
        UpdateHVFromSpeed();
    }
    SetPosition(targetX, targetY);
    return result;
}
