// Moving an instance by rules: to contact, out of overlaps, bouncing, snapping, wrapping,
// toward a point and to a random free place; and the distances between boxes.
//
// Directions are degrees, counter-clockwise, with y growing downward: d pixels along a lead to
// (x + d cos a, y - d sin a). "Free" means meeting no solid instance for the _solid forms
// (all = false) and no instance at all for the _all forms (all = true). Every move goes through
// the instance's setters, so its box and its index entry follow.
#pragma once

#include <cstdint>

class CInstance;

// cos and sin of a direction in degrees: radians in single precision, the functions in double,
// the results rounded to single.
struct MotionUnit {
    float c;
    float s;
};
MotionUnit Motion_Unit(float degrees);

// Each raises "current self is not an instance" for a self that is not an instance.
void Move_Contact(CInstance* self, float direction, float maxDistance, bool all);
void Move_Outside(CInstance* self, float direction, float maxDistance, bool all);
void Move_Bounce(CInstance* self, bool advanced, bool all);
void Move_Snap(CInstance* self, float hsnap, float vsnap);
void Move_TowardsPoint(CInstance* self, float x, float y, float speed);
void Motion_SetDirect(CInstance* self, float direction, float speed);
// Up to 100 tries at a random free place that keeps the whole box in the room, on the snap
// grids when they are positive. An axis without room to move keeps its low end.
void Move_Random(CInstance* self, int32_t hsnap, int32_t vsnap);
// Whether self stands on the snap grids (within 0.001; a snap <= 0 leaves its axis free).
bool Move_IsSnapped(const CInstance* self, double hsnap, double vsnap);
void Move_Wrap(CInstance* self, bool horizontal, bool vertical, float margin);

// From a point to self's box (0 inside), in double precision.
double Instance_PointDistance(CInstance* self, double x, double y);
// Between two boxes (0 when they overlap); 1000000 when a is null, a is b, or a is not live.
float Instance_BoxDistance(CInstance* a, CInstance* b);
// The least box distance from self to a live instance of the target other than self;
// 1000000 when there is none.
float Instance_TargetDistance(CInstance* self, CInstance* other, int32_t target);
