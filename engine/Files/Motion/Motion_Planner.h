// Motion planners: the linear planner (straight toward the goal, stopping at obstacles), the
// potential planner (turning away from obstacles around the goal direction) and the grid
// planner (a breadth-first search over a grid of blocked and free cells).
//
// "Free" for an instance placed at a point: with an object other than -3, meeting no instance
// of that object; with -3 and check_all 1, meeting no instance at all; otherwise meeting no
// solid instance. Planner moves go through the instance's setters.
#pragma once

#include <cstdint>

class CInstance;
class CPath;

bool MP_IsFree(CInstance* instance, float x, float y, int32_t object, int32_t checkAll);
// The direction from (x1, y1) to (x2, y2) in degrees 0..360, y growing downward.
float MP_PointDirection(float x1, float y1, float x2, float y2);

bool MP_LinearStep(CInstance* instance, float gx, float gy, float step, int32_t object,
                   int32_t checkAll);
// Writes the linear planner's route into the path; the instance stays where it was.
bool MP_LinearPath(CInstance* instance, CPath* path, float gx, float gy, float step,
                   int32_t object, int32_t checkAll);
bool MP_PotentialStep(CInstance* instance, float gx, float gy, float step, int32_t object,
                      int32_t checkAll);
// Writes the potential planner's route into the path; false when it grows longer than factor
// times the straight distance or stalls for more than 100 steps.
bool MP_PotentialPath(CInstance* instance, CPath* path, float gx, float gy, float step,
                      float factor, int32_t object, int32_t checkAll);

// The potential planner's settings: maximum turn per step, turn step and look-ahead (each at
// least 1), and whether it turns on the spot when every direction is blocked.
struct PotentialSettings {
    float maxRotation = 30.0f;
    float rotationStep = 10.0f;
    float ahead = 3.0f;
    bool onSpot = true;
};
void MP_PotentialSettings(float maxRotation, float rotationStep, float ahead, bool onSpot);
const PotentialSettings& MP_GetPotentialSettings();
void MP_ResetPotentialSettings();
