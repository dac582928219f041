// The linear and potential planners.
#include "Files/Motion/Motion_Planner.h"

#include <cmath>

#include "Files/Motion/Motion_Move.h"
#include "Files/Path/Path_Main.h"
#include "Files/Run/Run_Collision.h"
#include "Platform/CInstance.h"

namespace {

constexpr float kPlannerPi = 3.1415927f;
constexpr float kPlannerPathSpeed = 100.0f;

PotentialSettings g_potential;

float PlannerDistance(const CInstance* instance, float gx, float gy) {
    const float dx = gx - instance->m_x;
    const float dy = gy - instance->m_y;
    return std::sqrt(dx * dx + dy * dy);
}

void PlannerMoveTo(CInstance* instance, float x, float y) {
    instance->SetDirection(MP_PointDirection(instance->m_x, instance->m_y, x, y));
    instance->SetPosition(x, y);
}

// Keeps the instance's position and direction and puts them back at the end of a path plan.
class PlannerKeepPlace {
public:
    explicit PlannerKeepPlace(CInstance* instance)
        : m_instance(instance), m_x(instance->m_x), m_y(instance->m_y),
          m_direction(instance->m_direction) {}
    ~PlannerKeepPlace() {
        m_instance->SetPosition(m_x, m_y);
        m_instance->SetDirection(m_direction);
    }
    PlannerKeepPlace(const PlannerKeepPlace&) = delete;
    PlannerKeepPlace& operator=(const PlannerKeepPlace&) = delete;

private:
    CInstance* m_instance;
    float m_x;
    float m_y;
    float m_direction;
};

void PlannerStartPath(CPath* path) {
    path->Clear();
    path->SetKind(0);
    path->SetClosed(false);
}

// Degrees into 0..360, a whole turn counting as 0.
float PlannerWrap(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped;
}

// One try of the potential planner along direction a: not turning further than the maximum,
// free ahead and free one step along.
bool PlannerTryDirection(CInstance* instance, float a, float step, int32_t object,
                         int32_t checkAll) {
    float difference = std::fabs(PlannerWrap(a) - PlannerWrap(instance->m_direction));
    if (difference > 180.0f) difference = 360.0f - difference;
    if (difference > g_potential.maxRotation) return false;
    const MotionUnit unit = Motion_Unit(a);
    const float aheadDistance = g_potential.ahead * step;
    if (!MP_IsFree(instance, instance->m_x + unit.c * aheadDistance,
                   instance->m_y - unit.s * aheadDistance, object, checkAll)) {
        return false;
    }
    const float x = instance->m_x + unit.c * step;
    const float y = instance->m_y - unit.s * step;
    if (!MP_IsFree(instance, x, y, object, checkAll)) return false;
    instance->SetDirection(a);
    instance->SetPosition(x, y);
    return true;
}

}  // namespace

bool MP_IsFree(CInstance* instance, float x, float y, int32_t object, int32_t checkAll) {
    if (object != -3) return !Place_Meeting(instance, object, x, y);
    if (checkAll == 1) return Place_Empty(instance, x, y, -3);
    return Place_Free(instance, x, y);
}

float MP_PointDirection(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx == 0.0f) return dy > 0.0f ? 270.0f : (dy < 0.0f ? 90.0f : 0.0f);
    const float d = static_cast<float>(std::atan2(dy, dx) * 180.0f / kPlannerPi);
    return d <= 0.0f ? -d : 360.0f - d;
}

bool MP_LinearStep(CInstance* instance, float gx, float gy, float step, int32_t object,
                   int32_t checkAll) {
    if (instance->m_x == gx && instance->m_y == gy) return true;
    const float distance = PlannerDistance(instance, gx, gy);
    bool reached = true;
    float tx = gx;
    float ty = gy;
    if (step < distance) {
        reached = false;
        tx = instance->m_x + (gx - instance->m_x) * step / distance;
        ty = instance->m_y + (gy - instance->m_y) * step / distance;
    }
    if (MP_IsFree(instance, tx, ty, object, checkAll)) PlannerMoveTo(instance, tx, ty);
    return reached;
}

bool MP_LinearPath(CInstance* instance, CPath* path, float gx, float gy, float step,
                   int32_t object, int32_t checkAll) {
    if (path == nullptr || !(step > 0.0f)) return false;
    const PlannerKeepPlace keep(instance);
    PlannerStartPath(path);
    for (;;) {
        const float x = instance->m_x;
        const float y = instance->m_y;
        path->AddPoint(x, y, kPlannerPathSpeed);
        if (MP_LinearStep(instance, gx, gy, step, object, checkAll)) {
            path->AddPoint(gx, gy, kPlannerPathSpeed);
            return true;
        }
        if (instance->m_x == x && instance->m_y == y) return false;
    }
}

bool MP_PotentialStep(CInstance* instance, float gx, float gy, float step, int32_t object,
                      int32_t checkAll) {
    if (instance->m_x == gx && instance->m_y == gy) return true;
    if (step >= PlannerDistance(instance, gx, gy)) {
        if (MP_IsFree(instance, gx, gy, object, checkAll)) PlannerMoveTo(instance, gx, gy);
        return true;
    }
    const float goal = MP_PointDirection(instance->m_x, instance->m_y, gx, gy);
    for (float r = 0.0f; r < 180.0f; r += g_potential.rotationStep) {
        if (PlannerTryDirection(instance, goal - r, step, object, checkAll)) return false;
        if (PlannerTryDirection(instance, goal + r, step, object, checkAll)) return false;
    }
    if (g_potential.onSpot) instance->SetDirection(instance->m_direction + g_potential.maxRotation);
    return false;
}

bool MP_PotentialPath(CInstance* instance, CPath* path, float gx, float gy, float step,
                      float factor, int32_t object, int32_t checkAll) {
    if (path == nullptr || !(factor >= 1.0f) || !(step > 0.0f)) return false;
    const PlannerKeepPlace keep(instance);
    const float limit = PlannerDistance(instance, gx, gy) * factor;
    PlannerStartPath(path);
    path->AddPoint(instance->m_x, instance->m_y, kPlannerPathSpeed);
    int32_t stalled = 0;
    while (!MP_PotentialStep(instance, gx, gy, step, object, checkAll)) {
        const float before = path->GetLength();
        path->AddPoint(instance->m_x, instance->m_y, kPlannerPathSpeed);
        if (path->GetLength() > limit) return false;
        stalled = path->GetLength() == before ? stalled + 1 : 0;
        if (stalled > 100) return false;
    }
    path->AddPoint(gx, gy, kPlannerPathSpeed);
    return true;
}

void MP_PotentialSettings(float maxRotation, float rotationStep, float ahead, bool onSpot) {
    // Below 1 (or not a number) becomes 1, so the turn search always ends.
    auto atLeastOne = [](float value) { return value >= 1.0f ? value : 1.0f; };
    g_potential.maxRotation = atLeastOne(maxRotation);
    g_potential.rotationStep = atLeastOne(rotationStep);
    g_potential.ahead = atLeastOne(ahead);
    g_potential.onSpot = onSpot;
}

const PotentialSettings& MP_GetPotentialSettings() { return g_potential; }

void MP_ResetPotentialSettings() { g_potential = PotentialSettings{}; }
