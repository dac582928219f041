// The frame's collision events.
#include <utility>
#include <vector>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/Run/Run_Collision.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Run/Run_Step.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Platform/CInstance.h"

namespace {

// Starts above every instance's initial stamp (0), so an instance that has never searched is
// always a partner.
int64_t g_collisionPassNumber = 1;
int32_t g_collisionCount = 0;
std::vector<std::pair<CInstance*, CInstance*>> g_collisionPairs;
std::vector<CInstance*> g_collisionKeptAside;

bool CollisionEventsInactive(const CInstance* instance) {
    return (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) != 0;
}

bool CollisionHandlerFor(const CInstance* self, const CInstance* other) {
    return self->m_object != nullptr && self->m_object->HasEvent(EVENT_COLLISION, other->m_objectIndex);
}

struct CollisionCandidateSearch {
    CInstance* from;
    int64_t pass;
};

bool CollisionCollectPartner(CInstance* found, void* context) {
    const auto* search = static_cast<const CollisionCandidateSearch*>(context);
    CInstance* from = search->from;
    if (found == from || found->m_collisionPass == search->pass) return true;
    if (CollisionHandlerFor(from, found) || CollisionHandlerFor(found, from)) {
        g_collisionPairs.emplace_back(from, found);
    }
    return true;
}

// A skeleton-driven box of a many-frame mask changes without a move: such an instance is
// searched again in the next pass.
bool CollisionKeepsSearching(const CInstance* instance) {
    if (instance->m_skeletonState == nullptr) return false;
    const CSprite* mask = instance->MaskSprite();
    return mask != nullptr && mask->m_frameCount > 1;
}

void CollisionGatherPairs() {
    ISpatialTree* tree = SpatialIndex_Tree();
    if (tree == nullptr) return;
    SpatialIndex_Flush();
    while (CInstance* instance = g_CollisionCandidateList.first) {
        g_CollisionCandidateList.Unlink(instance);
        if (CollisionEventsInactive(instance)) continue;
        CollisionCandidateSearch search = {instance, g_collisionPassNumber};
        tree->Search({instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
                      instance->m_bboxBottom},
                     CollisionCollectPartner, &search);
        if (CollisionKeepsSearching(instance)) g_collisionKeptAside.push_back(instance);
        instance->m_collisionPass = g_collisionPassNumber;
    }
}

void CollisionStepBack(CInstance* instance) {
    instance->SetPosition(instance->m_xPrevious, instance->m_yPrevious);
    CPathAndTimeline* path = instance->m_pathAndTimeline;
    if (path != nullptr && path->pathIndex >= 0) {
        PathRec_SetPosition(instance, path->pathPositionPrevious);
    }
}

void CollisionMoveOn(CInstance* instance) {
    instance->FollowPath();
    instance->SetPosition(instance->m_x + instance->m_hspeed, instance->m_y + instance->m_vspeed);
}

bool CollisionIsSolid(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_SOLID) != 0;
}

void CollisionRunPair(CInstance* p, CInstance* q) {
    if (!p->CollideInstance(q, true, false)) return;
    if ((p->m_instanceFlags | q->m_instanceFlags) & INSTANCE_FLAG_DEACTIVATED) return;
    ++g_collisionCount;
    Instance_QueueCollisionCheck(q);
    const bool solid = CollisionIsSolid(p) || CollisionIsSolid(q);
    if (solid) {
        CollisionStepBack(p);
        CollisionStepBack(q);
    }
    Perform_Event(p, q, EVENT_COLLISION, q->m_objectIndex);
    Perform_Event(q, p, EVENT_COLLISION, p->m_objectIndex);
    if (!solid) return;
    CollisionMoveOn(p);
    CollisionMoveOn(q);
    if (p->CollideInstance(q, true, false)) {
        CollisionStepBack(p);
        CollisionStepBack(q);
    }
}

}  // namespace

void Collision_EventPass() {
    g_collisionPairs.clear();
    g_collisionKeptAside.clear();
    CollisionGatherPairs();
    ++g_collisionPassNumber;
    g_collisionCount = 0;
    while (g_CollisionCandidateList.first != nullptr) {
        g_CollisionCandidateList.Unlink(g_CollisionCandidateList.first);
    }
    for (auto it = g_collisionKeptAside.rbegin(); it != g_collisionKeptAside.rend(); ++it) {
        g_CollisionCandidateList.MoveToFront(*it);
    }
    // The handlers may add pairs' instances to the candidate list but never to the pair list.
    for (size_t i = 0; i < g_collisionPairs.size(); ++i) {
        CollisionRunPair(g_collisionPairs[i].first, g_collisionPairs[i].second);
    }
}

int32_t Collision_LastCollisionCount() { return g_collisionCount; }

void Collision_InstallEventPass() {
    RunStepHooks hooks;
    hooks.collisionEvents = Collision_EventPass;
    Run_SetStepHooks(hooks);
}
