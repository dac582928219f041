// Collision queries over the spatial index or a walk of the target.
#include "Files/Run/Run_Collision.h"

#include <algorithm>
#include <cmath>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Value.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"

namespace {

constexpr int32_t kCollisionAllTarget = -3;
constexpr int32_t kCollisionFirstInstanceId = 100000;

bool CollisionSkips(const CInstance* instance) {
    return (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) != 0;
}

bool CollisionHasShape(const CInstance* instance) {
    return Sprite_Get(instance->m_maskIndex) != nullptr ||
           Sprite_Get(instance->m_spriteIndex) != nullptr;
}

// Enters an instance the index does not hold yet with its current box.
void CollisionEnterIndex(CInstance* instance) {
    if (CollisionSkips(instance) ||
        (instance->m_instanceFlags & INSTANCE_FLAG_IN_SPATIAL_INDEX) != 0) {
        return;
    }
    instance->ComputeBoundingBox(false);
    SpatialIndex_Make()->Insert({instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
                                 instance->m_bboxBottom},
                                instance);
    instance->m_instanceFlags |= INSTANCE_FLAG_IN_SPATIAL_INDEX;
}

// The target filter of index searches: all, one id, or an object and its descendants.
bool CollisionMatchesTarget(const CInstance* instance, int32_t target) {
    if (target == kCollisionAllTarget) return true;
    if (target >= kCollisionFirstInstanceId) return instance->m_id == target;
    if (target < 0) Console_Debug().Output("not sure if this should happen\n");
    return instance->m_objectIndex == target ||
           (instance->m_object != nullptr && instance->m_object->HasAncestor(target));
}

// Calls visit(instance) for each live instance the target names, until it answers false.
template <typename Visit>
void CollisionWalkTarget(int32_t target, const Visit& visit) {
    if (target == kCollisionAllTarget) {
        if (g_RunRoom == nullptr) return;
        for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr;) {
            CInstance* next = instance->m_next;
            if (!CollisionSkips(instance) && !visit(instance)) return;
            instance = next;
        }
        return;
    }
    if (target >= kCollisionFirstInstanceId) {
        CInstance* instance = Instance_FindByID(target);
        if (instance != nullptr && !CollisionSkips(instance)) visit(instance);
        return;
    }
    const CObjectTS* object = Object_FindByIndex(target);
    if (object == nullptr) return;
    const ObjectListWalk walk;
    for (ObjectInstanceNode* node = object->m_allInstances.first; node != nullptr;) {
        ObjectInstanceNode* next = node->next;
        if (node->instance != nullptr && !CollisionSkips(node->instance) && !visit(node->instance)) {
            return;
        }
        node = next;
    }
}

template <typename Fn>
bool CollisionTrampoline(CInstance* instance, void* context) {
    return (*static_cast<Fn*>(context))(instance);
}

template <typename Fn>
void CollisionSearchBox(const SpatialRect& box, Fn& fn) {
    SpatialIndex_Tree()->Search(box, CollisionTrampoline<Fn>, &fn);
}

SpatialRect CollisionBoxOf(float x1, float y1, float x2, float y2) {
    return {Real_TruncateToInt32(std::min(x1, x2)), Real_TruncateToInt32(std::min(y1, y2)),
            Real_TruncateToInt32(std::max(x1, x2)), Real_TruncateToInt32(std::max(y1, y2))};
}

SpatialRect CollisionInstanceBox(const CInstance* instance) {
    return {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
            instance->m_bboxBottom};
}

// How a shape query reaches its candidates.
enum class CollisionReach { kWalk, kBox, kSegment };

struct CollisionShape {
    CollisionReach reach;
    float x1, y1, x2, y2;
};

// A shape query: candidates from the index (after bringing it up to date) or a walk, filtered
// by not-me and the shape test; a match goes to the list or ends the query.
template <typename Test>
CInstance* CollisionShapeQuery(CInstance* self, const CollisionShape& shape, int32_t target,
                               bool notMe, CollisionList* list, const Test& test) {
    const int32_t selfId = Self_IsInstance(self) ? self->m_id : -1;
    if (notMe && target == selfId && target >= kCollisionFirstInstanceId) return nullptr;
    CInstance* result = nullptr;
    auto accept = [&](CInstance* instance) {
        if (notMe && instance == self) return true;
        if (!test(instance)) return true;
        if (list != nullptr) {
            list->push_back(instance);
            return true;
        }
        result = instance;
        return false;
    };
    int32_t how = COLLISION_WALK;
    if (shape.reach != CollisionReach::kWalk) how = Collision_PrepareTarget(target);
    if (how == COLLISION_NOTHING) return nullptr;
    if (how == COLLISION_WALK) {
        CollisionWalkTarget(target, accept);
        return result;
    }
    SpatialIndex_Flush();
    auto filtered = [&](CInstance* instance) {
        if (!Self_IsInstance(instance) || CollisionSkips(instance)) return true;
        if (!CollisionMatchesTarget(instance, target)) return true;
        return accept(instance);
    };
    if (shape.reach == CollisionReach::kBox) {
        CollisionSearchBox(CollisionBoxOf(shape.x1, shape.y1, shape.x2, shape.y2), filtered);
    } else {
        SpatialIndex_Tree()->SearchSegment(shape.x1, shape.y1, shape.x2, shape.y2,
                                           CollisionTrampoline<decltype(filtered)>, &filtered);
    }
    return result;
}

bool CollisionRequireInstance(CInstance* self) {
    if (Self_IsInstance(self)) return true;
    Code_Error("current self is not an instance");
    return false;
}

// Self stands at (x, y) for a placement test and goes back afterwards. When the test moved
// self's own index entry (its box was recomputed with index update at the trial place), the box
// is recomputed with index update at home too, so the entry follows; otherwise the kept box is
// put back as it was.
class CollisionTrialPlacement {
public:
    CollisionTrialPlacement(CInstance* self, float x, float y, bool movesEntry)
        : m_self(self), m_x(self->m_x), m_y(self->m_y), m_box(CollisionInstanceBox(self)),
          m_dirty(self->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY), m_movesEntry(movesEntry) {
        self->SetPosition(x, y);
    }
    ~CollisionTrialPlacement() {
        m_self->SetPosition(m_x, m_y);
        if (m_movesEntry) {
            m_self->ComputeBoundingBox(true);
            return;
        }
        m_self->m_bboxLeft = m_box.left;
        m_self->m_bboxTop = m_box.top;
        m_self->m_bboxRight = m_box.right;
        m_self->m_bboxBottom = m_box.bottom;
        m_self->m_instanceFlags = (m_self->m_instanceFlags & ~INSTANCE_FLAG_BBOX_DIRTY) | m_dirty;
    }
    CollisionTrialPlacement(const CollisionTrialPlacement&) = delete;
    CollisionTrialPlacement& operator=(const CollisionTrialPlacement&) = delete;

private:
    CInstance* m_self;
    float m_x;
    float m_y;
    SpatialRect m_box;
    uint32_t m_dirty;
    bool m_movesEntry;
};

}  // namespace

int32_t Collision_PrepareTarget(int32_t target) {
    if (target >= kCollisionFirstInstanceId) return COLLISION_WALK;
    if (target == kCollisionAllTarget) {
        if (g_SpatialIndexAllInstances) return COLLISION_INDEX;
        g_SpatialIndexAllInstances = true;
        SpatialIndex_Make();
        for (int32_t i = 0; i < Object_LoadedCount(); ++i) {
            CObjectTS* object = Object_FindByIndex(i);
            if (object == nullptr ||
                (object->m_flags & (OBJECT_COLLISIONS | OBJECT_COLLISION_TARGET)) != 0) {
                continue;
            }
            object->m_flags |= OBJECT_COLLISION_TARGET;
            for (ObjectInstanceNode* node = object->m_instances.first; node; node = node->next) {
                if (node->instance != nullptr && CollisionHasShape(node->instance)) {
                    CollisionEnterIndex(node->instance);
                }
            }
        }
        return COLLISION_INDEX;
    }
    CObjectTS* object = Object_FindByIndex(target);
    if (object == nullptr || object->m_allInstances.count == 0) return COLLISION_NOTHING;
    const ISpatialTree* tree = SpatialIndex_Make();
    if (object->m_allInstances.count < tree->RootLevel()) return COLLISION_WALK;
    if ((object->m_flags & (OBJECT_COLLISIONS | OBJECT_COLLISION_TARGET)) != 0 ||
        g_SpatialIndexAllInstances) {
        return COLLISION_INDEX;
    }
    object->MarkCollisionTarget();
    for (ObjectInstanceNode* node = object->m_allInstances.first; node; node = node->next) {
        if (node->instance != nullptr) CollisionEnterIndex(node->instance);
    }
    return COLLISION_INDEX;
}

CInstance* Collision_PointQuery(CInstance* self, float x, float y, int32_t target, bool precise,
                                bool notMe, CollisionList* list) {
    return CollisionShapeQuery(self, {CollisionReach::kWalk, x, y, x, y}, target, notMe, list,
                               [&](CInstance* i) { return i->CollidePoint(x, y, precise); });
}

CInstance* Collision_RectangleQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                    int32_t target, bool precise, bool notMe,
                                    CollisionList* list) {
    return CollisionShapeQuery(
        self, {CollisionReach::kBox, x1, y1, x2, y2}, target, notMe, list,
        [&](CInstance* i) { return i->CollideRectangle(x1, y1, x2, y2, precise); });
}

CInstance* Collision_EllipseQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                  int32_t target, bool precise, bool notMe, CollisionList* list) {
    return CollisionShapeQuery(
        self, {CollisionReach::kWalk, x1, y1, x2, y2}, target, notMe, list,
        [&](CInstance* i) { return i->CollideEllipse(x1, y1, x2, y2, precise); });
}

CInstance* Collision_LineQuery(CInstance* self, float x1, float y1, float x2, float y2,
                               int32_t target, bool precise, bool notMe, CollisionList* list) {
    return CollisionShapeQuery(
        self, {CollisionReach::kSegment, x1, y1, x2, y2}, target, notMe, list,
        [&](CInstance* i) { return i->CollideLine(x1, y1, x2, y2, precise); });
}

CInstance* Instance_PositionQuery(float x, float y, int32_t target, CollisionList* list) {
    return CollisionShapeQuery(nullptr, {CollisionReach::kWalk, x, y, x, y}, target, false, list,
                               [&](CInstance* i) { return i->CollidePoint(x, y, true); });
}

CInstance* Instance_PlaceQuery(CInstance* self, float x, float y, int32_t target,
                               CollisionList* list) {
    if (g_RunRoom == nullptr || !CollisionRequireInstance(self)) return nullptr;
    const int32_t how = Collision_PrepareTarget(target);
    if (how == COLLISION_NOTHING) return nullptr;
    CInstance* result = nullptr;
    auto accept = [&](CInstance* instance) {
        if (list != nullptr) {
            list->push_back(instance);
            return true;
        }
        result = instance;
        return false;
    };
    if (how == COLLISION_WALK) {
        const CollisionTrialPlacement trial(self, x, y, true);
        CollisionWalkTarget(target, [&](CInstance* instance) {
            if (!instance->CollideInstance(self, true, true)) return true;
            return accept(instance);
        });
        return result;
    }
    SpatialIndex_Flush();
    if ((self->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) self->ComputeBoundingBox(true);
    const CollisionTrialPlacement trial(self, x, y, false);
    self->ComputeBoundingBox(false);
    auto test = [&](CInstance* instance) {
        if (instance == self || !Self_IsInstance(instance) || CollisionSkips(instance)) return true;
        if (!CollisionMatchesTarget(instance, target)) return true;
        if (!instance->CollideInstance(self, true, false)) return true;
        return accept(instance);
    };
    CollisionSearchBox(CollisionInstanceBox(self), test);
    return result;
}

bool Place_Meeting(CInstance* self, int32_t target, float x, float y) {
    if (!CollisionRequireInstance(self)) return false;
    return Instance_PlaceQuery(self, x, y, target, nullptr) != nullptr;
}

bool Place_Empty(CInstance* self, float x, float y, int32_t target) {
    if (g_RunRoom == nullptr) return true;
    if (!CollisionRequireInstance(self)) return true;
    const int32_t how = Collision_PrepareTarget(target);
    if (how == COLLISION_NOTHING) return true;
    bool empty = true;
    if (how == COLLISION_WALK && target >= kCollisionFirstInstanceId) {
        CInstance* instance = Instance_FindByID(target);
        if (instance == nullptr || CollisionSkips(instance)) return true;
        const CollisionTrialPlacement trial(self, x, y, true);
        return !instance->CollideInstance(self, true, true);
    }
    if (how == COLLISION_WALK) {
        // The walk leaves deactivated instances to the shape test, which only skips destroyed ones.
        const CollisionTrialPlacement trial(self, x, y, true);
        const CObjectTS* object = Object_FindByIndex(target);
        const ObjectListWalk walk;
        for (ObjectInstanceNode* node = object != nullptr ? object->m_allInstances.first : nullptr;
             node != nullptr && empty; node = node->next) {
            if (node->instance != nullptr) empty = !node->instance->CollideInstance(self, true, true);
        }
        return empty;
    }
    SpatialIndex_Flush();
    const CollisionTrialPlacement trial(self, x, y, true);
    self->ComputeBoundingBox(true);
    auto test = [&](CInstance* instance) {
        if (instance->m_id == self->m_id || !Self_IsInstance(instance) || CollisionSkips(instance)) {
            return true;
        }
        if (!CollisionMatchesTarget(instance, target)) return true;
        empty = !instance->CollideInstance(self, true, false);
        return empty;
    };
    CollisionSearchBox(CollisionInstanceBox(self), test);
    return empty;
}

bool Place_Free(CInstance* self, float x, float y) {
    if (!CollisionRequireInstance(self)) return true;
    SpatialIndex_Make();
    SpatialIndex_Flush();
    const CollisionTrialPlacement trial(self, x, y, true);
    self->ComputeBoundingBox(true);
    bool free = true;
    auto test = [&](CInstance* instance) {
        if (!Self_IsInstance(instance) || CollisionSkips(instance) || instance->m_id == self->m_id ||
            (instance->m_instanceFlags & INSTANCE_FLAG_SOLID) == 0) {
            return true;
        }
        free = !instance->CollideInstance(self, true, false);
        return free;
    };
    CollisionSearchBox(CollisionInstanceBox(self), test);
    return free;
}

bool Position_Empty(float x, float y) {
    return Instance_PositionQuery(x, y, kCollisionAllTarget, nullptr) == nullptr;
}

bool Position_Meeting(float x, float y, int32_t target) {
    const int32_t how = Collision_PrepareTarget(target);
    if (how == COLLISION_NOTHING) return false;
    if (how == COLLISION_WALK) return Instance_PositionQuery(x, y, target, nullptr) != nullptr;
    SpatialIndex_Flush();
    const float px = static_cast<float>(Real_TruncateToInt32(x));
    const float py = static_cast<float>(Real_TruncateToInt32(y));
    const SpatialRect point = {Real_TruncateToInt32(x), Real_TruncateToInt32(y),
                               Real_TruncateToInt32(x), Real_TruncateToInt32(y)};
    bool met = false;
    auto test = [&](CInstance* instance) {
        if (!Self_IsInstance(instance) || CollisionSkips(instance)) return true;
        if (!CollisionMatchesTarget(instance, target)) return true;
        met = instance->CollidePoint(px, py, true);
        return !met;
    };
    CollisionSearchBox(point, test);
    return met;
}

int32_t Collision_ListResults(const CollisionList& found,
                              const std::function<void(double id)>& append, float x, float y,
                              bool ordered) {
    if (!ordered) {
        for (const CInstance* instance : found) append(instance->m_id);
        return static_cast<int32_t>(found.size());
    }
    struct Ranked {
        float distanceSquared;
        int32_t id;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(found.size());
    for (const CInstance* instance : found) {
        const float dx = instance->m_x - x;
        const float dy = instance->m_y - y;
        const float distanceSquared = dx * dx + dy * dy;
        // A position that is not a number sorts last, keeping the order strict.
        ranked.push_back({std::isnan(distanceSquared) ? INFINITY : distanceSquared,
                          instance->m_id});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.distanceSquared < b.distanceSquared;
    });
    for (const Ranked& entry : ranked) append(entry.id);
    return static_cast<int32_t>(ranked.size());
}
