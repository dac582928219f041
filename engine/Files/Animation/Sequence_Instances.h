// Instance tracks: the room instances a playing sequence creates, claims and drives.
//
// Each instance-track key reached through a playing sequence (its track path) has a record in
// the sequence instance's instance map: the object still to create, or the id of the instance
// it drives and whether the sequence created (owns) it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Files/Animation/Sequence_Object.h"

struct SequenceEvalContext;

// Walks the tracks and records or creates the instances of their instance-track keys. With
// objectIndex -3 or equal to a key's object, the key's record is replaced: by an object to
// create (replacement below 10000) or an existing instance id (not owned). Instances are made
// at (0, 0) without their create events on the layer with layerId (-1: none).
void SequenceInstance_CreateInstances(CSequenceInstance* instance,
                                      const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks,
                                      int32_t objectIndex, int32_t replacement, int32_t layerId);
// Mode 0 releases, 1 claims, any other marks without an owner the instances of the map.
void SequenceInstance_SetInstanceOwnership(CSequenceInstance* instance, int32_t mode);
// Lets go of every instance of the map, destroying the ones the sequence created.
void SequenceInstance_ReleaseInstances(CSequenceInstance* instance);
// The instance handler of the track walk: the active keyframe's instance takes the node's values.
void InstanceTrack_Evaluate(const SequenceEvalContext& context, TrackEvalNode* node, const float* world,
                            CSequenceBaseTrack* track, float head);
