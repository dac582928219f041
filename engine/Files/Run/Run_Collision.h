// Collision queries: which instances of a target overlap a point, a rectangle, an ellipse, a
// segment or an instance placed at a position. A query searches the spatial index when the
// target's instances are kept in it (or can be entered now), else it walks the target.
//
// Targets: -3 all instances of the room, an instance id (100000 and above), or an object index
// meaning that object and its descendants. Destroyed and deactivated instances never match.
// With a result list every match is appended to it and the query answers null; without, the
// first match is the answer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CInstance;
class CObjectTS;

using CollisionList = std::vector<CInstance*>;

// What Collision_PrepareTarget decides.
constexpr int32_t COLLISION_NOTHING = -1;  // nothing can match
constexpr int32_t COLLISION_INDEX = 1;     // search the spatial index
constexpr int32_t COLLISION_WALK = 2;      // walk the target's instances

// Readies the index for a query over the target: a query over all instances enters every
// instance with a shape, one over an object marks it a collision target and enters its
// instances. Objects with fewer instances than the tree has levels are walked instead.
int32_t Collision_PrepareTarget(int32_t target);

CInstance* Collision_PointQuery(CInstance* self, float x, float y, int32_t target, bool precise,
                                bool notMe, CollisionList* list);
CInstance* Collision_RectangleQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                    int32_t target, bool precise, bool notMe,
                                    CollisionList* list);
// The ellipse inside the rectangle (x1, y1)-(x2, y2); a circle is the ellipse of its square.
CInstance* Collision_EllipseQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                  int32_t target, bool precise, bool notMe, CollisionList* list);
CInstance* Collision_LineQuery(CInstance* self, float x1, float y1, float x2, float y2,
                               int32_t target, bool precise, bool notMe, CollisionList* list);
// The instances of the target whose shape holds the point.
CInstance* Instance_PositionQuery(float x, float y, int32_t target, CollisionList* list);
// The instances of the target that self would meet at (x, y); self does not stay there. A
// self that is not an instance raises "current self is not an instance".
CInstance* Instance_PlaceQuery(CInstance* self, float x, float y, int32_t target,
                               CollisionList* list);

bool Place_Meeting(CInstance* self, int32_t target, float x, float y);
// True when self at (x, y) meets no instance of the target (true without a room).
bool Place_Empty(CInstance* self, float x, float y, int32_t target);
// True when self at (x, y) meets no solid instance.
bool Place_Free(CInstance* self, float x, float y);
bool Position_Empty(float x, float y);
bool Position_Meeting(float x, float y, int32_t target);

// Hands the ids of the found instances to `append`, in the order found, or with `ordered`
// nearest to (x, y) first (by their positions); returns how many there were.
int32_t Collision_ListResults(const CollisionList& found,
                              const std::function<void(double id)>& append, float x, float y,
                              bool ordered);

// The collision events of one frame, for rooms without a physics world: the instances that
// moved, changed or collided since the last pass are searched for partners whose objects have
// handlers for each other; overlapping pairs get both events. Solid pairs are first put back
// where they were, and after the events they move on and are put back again if they still
// overlap.
void Collision_EventPass();
// The collisions the last pass found.
int32_t Collision_LastCollisionCount();

// Start-up registration: the frame step's collision events come from Collision_EventPass.
void Collision_InstallEventPass();
