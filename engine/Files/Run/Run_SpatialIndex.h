// Upkeep of the spatial index of instances: which instances belong in it, the list of instances
// whose entry is stale, the list of instances to test in the next collision pass, and moving an
// instance's entry when its bounding box changes.
//
// The index keeps its entries in a tree (ISpatialTree) made on first use: an R-tree (RTree),
// or what an installed factory makes (tests record the upkeep's calls that way).
#pragma once

#include <cstdint>

#include "Platform/CInstance.h"

// A closed integer rectangle.
struct SpatialRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    bool operator==(const SpatialRect&) const = default;
};

// Called for each instance a search finds; false ends the search.
using SpatialSearchCallback = bool (*)(CInstance* instance, void* context);

class ISpatialTree {
public:
    virtual ~ISpatialTree() = default;
    virtual void Insert(const SpatialRect& rect, CInstance* instance) = 0;
    // True when no entry for the instance was found under the rectangle.
    virtual bool Remove(const SpatialRect& rect, CInstance* instance) = 0;
    // The smallest rectangle holding every entry.
    virtual SpatialRect RootCover() const = 0;
    // The root's level (0 while the root is a leaf).
    virtual int32_t RootLevel() const = 0;
    // The entries whose rectangles overlap the rectangle (closed ranges), each handed to the
    // callback; returns how many were found before the callback ended the search.
    virtual int32_t Search(const SpatialRect& rect, SpatialSearchCallback callback,
                           void* context) const = 0;
    // The entries whose rectangles the segment may cross (the exact test is the callback's).
    virtual int32_t SearchSegment(double x0, double y0, double x1, double y1,
                                  SpatialSearchCallback callback, void* context) const = 0;
};
using SpatialTreeFactory = ISpatialTree* (*)();

// Installs the tree the index is made with (null: the R-tree); an index already made is kept.
void SpatialIndex_SetTreeFactory(SpatialTreeFactory factory);
// The index's tree, or null before first use.
ISpatialTree* SpatialIndex_Tree();
// Makes the index when there is none yet; returns its tree.
ISpatialTree* SpatialIndex_Make();

// An intrusive list of instances threaded through one link field of every instance.
struct InstanceLinkList {
    WithListLink CInstance::*link;
    CInstance* first = nullptr;
    int32_t count = 0;

    explicit InstanceLinkList(WithListLink CInstance::*field) : link(field) {}
    bool Holds(const CInstance* instance) const { return (instance->*link).owner == this; }
    // Puts the instance at the front, taking it from where it stood.
    void MoveToFront(CInstance* instance);
    void Unlink(CInstance* instance);
};

// Instances whose index entry is stale (brought up to date by SpatialIndex_Flush) and instances
// to test in the next collision pass.
extern InstanceLinkList g_SpatialStaleList;
extern InstanceLinkList g_CollisionCandidateList;

// Set by a collision query over all instances: every instance of an indexable object then
// belongs in the index. Cleared when a room's instances are cleared.
extern bool g_SpatialIndexAllInstances;

// An instance belongs in the index when its object is indexable and every instance is indexed,
// when its object takes part in collision events or is a collision target, or when it is solid.
bool SpatialIndex_IsEligible(const CInstance* instance);

// After a change of position, sprite, mask, scale or angle: queues the instance's entry for an
// update when it must be in the index, and queues it for the next collision pass.
void Instance_QueueSpatialUpdate(CInstance* instance);
// Queues the instance for the next collision pass when its object has collision events.
void Instance_QueueCollisionCheck(CInstance* instance);
// Moves the instance's entry from its previous box to its current one (entering it when it was
// not in the index yet), for instances that belong in the index.
void SpatialIndex_UpdateEntry(CInstance* instance, const SpatialRect& previous);
// Removes the instance's entry (when it has one) and takes it off both lists.
void Instance_RemoveFromSpatialIndex(CInstance* instance);
// Brings every stale entry up to date; the stale list is empty afterwards.
void SpatialIndex_Flush();
// Throws the index away, makes an empty one and empties both lists (at room end and game end).
void SpatialIndex_Reset();
// Remakes the index over the current room's instances (room start, game load, mass removals):
// every active instance is queued and, when its object is indexable, entered with a fresh box;
// deactivated instances keep no entry. With clearMarks no object stays a collision target.
void SpatialIndex_Rebuild(bool clearMarks);
