// Instance tracks of playing sequences.
#include "Files/Animation/Sequence_Instances.h"

#include <cmath>

#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Platform/CInstance.h"

namespace {

constexpr int32_t kSequenceInstanceIdBase = 10000;

CInstance* SequenceCreateInstance(int32_t object, int32_t layerId) {
    CInstance* created = layerId != -1 ? Instance_CreateOnLayerId(object, 0.0f, 0.0f, layerId, nullptr, false)
                                       : Instance_CreateDepth(object, 0.0f, 0.0f, 0, nullptr, false);
    if (created != nullptr) created->m_instanceFlags |= INSTANCE_FLAG_SEQUENCE_CREATED | INSTANCE_FLAG_SEQUENCE_PLAYED;
    return created;
}

void CreateInstancesOfKey(CSequenceInstance* instance, const CInstanceTrackKey* key, int32_t objectIndex,
                          int32_t replacement, int32_t layerId) {
    const TrackPath path = SequenceStack_CopyPath();
    auto found = instance->m_instanceMap.find(path);
    if (objectIndex == -3 || objectIndex == key->m_objectIndex) {
        if (found != instance->m_instanceMap.end()) {
            if (found->second.owned) {
                if (CInstance* owned = Instance_FindByID(found->second.instanceId)) Instance_Destroy(owned);
            }
            instance->m_instanceMap.erase(found);
        }
        if (replacement < kSequenceInstanceIdBase) {
            instance->m_instanceMap[path] = {replacement, -1, true};
        } else {
            instance->m_instanceMap[path] = {-1, replacement, false};
        }
        return;
    }
    if (found != instance->m_instanceMap.end()) {
        SequenceInstanceRecord& record = found->second;
        if (record.objectToCreate >= 0 && record.instanceId < 0) {
            if (CInstance* created = SequenceCreateInstance(record.objectToCreate, layerId)) {
                record.instanceId = created->m_id;
            }
        }
        return;
    }
    if (CInstance* created = SequenceCreateInstance(key->m_objectIndex, layerId)) {
        instance->m_instanceMap[path] = {-1, created->m_id, true};
    }
}

}  // namespace

void SequenceInstance_CreateInstances(CSequenceInstance* instance,
                                      const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks,
                                      int32_t objectIndex, int32_t replacement, int32_t layerId) {
    SequenceTracks_ForEachKeyDeep<CSequenceInstanceTrack>(
        tracks, TRACK_TYPE_INSTANCE, [&](CInstanceTrackKey* key) {
            if (key->m_objectIndex != -1) CreateInstancesOfKey(instance, key, objectIndex, replacement, layerId);
        });
}

void SequenceInstance_SetInstanceOwnership(CSequenceInstance* instance, int32_t mode) {
    if (instance == nullptr) return;
    for (const auto& [path, record] : instance->m_instanceMap) {
        CInstance* driven = record.instanceId >= 0 ? Instance_FindByID(record.instanceId) : nullptr;
        if (driven == nullptr) continue;
        if (mode == 0) {
            driven->m_instanceFlags &= ~INSTANCE_FLAG_SEQUENCE_PLAYED;
        } else {
            driven->m_instanceFlags |= INSTANCE_FLAG_SEQUENCE_PLAYED;
        }
    }
}

void SequenceInstance_ReleaseInstances(CSequenceInstance* instance) {
    if (instance == nullptr) return;
    for (auto& [path, record] : instance->m_instanceMap) {
        if (record.instanceId < 0) continue;
        if (CInstance* driven = Instance_FindByID(record.instanceId)) {
            driven->m_instanceFlags &= ~INSTANCE_FLAG_SEQUENCE_PLAYED;
            if (record.owned) Instance_Destroy(driven);
        }
        record.instanceId = -1;
    }
}

namespace {

// Position, rotation and scales of a world matrix; a mirrored matrix negates the x scale (and
// turns by 180 degrees) when its rotation differs from the node's, else the y scale.
struct SequenceWorldParts {
    float x, y, rotation, xScale, yScale;
};

SequenceWorldParts DecomposeSequenceWorld(const float* m, float nodeRotation) {
    SequenceWorldParts parts{m[12], m[13], std::atan2(m[1], m[0]) * -57.2957763671875f,
                             std::sqrt(m[0] * m[0] + m[1] * m[1]), std::sqrt(m[4] * m[4] + m[5] * m[5])};
    if (m[0] * m[5] - m[4] * m[1] < 0.0f) {
        if (std::fabs(parts.rotation - nodeRotation) > 0.0001f) {
            parts.xScale = -parts.xScale;
            parts.rotation -= 180.0f;
        } else {
            parts.yScale = -parts.yScale;
        }
    }
    return parts;
}

void ApplyNodeToInstance(const SequenceEvalContext& context, const TrackEvalNode* node,
                         const SequenceWorldParts& world, CInstance* driven) {
    const CLayerSequenceElement* element = context.element;
    const int32_t changes = element != nullptr ? element->m_changeFlags : 0;
    const CLayer* layer = element != nullptr ? element->m_layer : nullptr;
    const bool layerMoved = layer != nullptr && (layer->m_x != 0.0f || layer->m_y != 0.0f);
    if ((node->m_setFlags & 0x4000) || (changes & SEQUENCE_ELEMENT_POSITION_SET) || layerMoved) {
        driven->SetPosition(world.x, world.y);
    }
    if ((node->m_setFlags & 0x80100) || (changes & SEQUENCE_ELEMENT_ANGLE_SET)) driven->SetImageAngle(world.rotation);
    if ((node->m_setFlags & 0x8000) || (changes & SEQUENCE_ELEMENT_SCALE_SET)) {
        driven->SetImageXScale(world.xScale);
        driven->SetImageYScale(world.yScale);
    }
    const uint32_t elementBlend = element != nullptr ? static_cast<uint32_t>(element->m_blend) & 0xFFFFFF : 0xFFFFFF;
    const float elementAlpha = element != nullptr ? element->m_alpha : 1.0f;
    if ((node->m_setFlags & 0x100400) || elementBlend != 0xFFFFFF || elementAlpha != 1.0f) {
        uint32_t blend = 0;
        for (int c = 0; c < 3; ++c) {
            const float component = elementBlend == 0xFFFFFF ? 1.0f : static_cast<float>((elementBlend >> (8 * c)) & 0xFF) / 255.0f;
            const uint32_t byte = Sequence_FloatLowBits(node->m_colourMultiply[c] * component * 255.0f) & 0xFF;
            blend |= byte << (8 * c);
        }
        driven->m_imageBlend = blend;
        driven->m_imageAlpha = node->m_colourMultiply[3] * elementAlpha;
    }
    const bool plain = driven->m_imageXScale == 1.0f && driven->m_imageYScale == 1.0f && driven->m_imageAngle == 0.0f &&
                       driven->m_imageBlend == 0xFFFFFF && driven->m_imageAlpha == 1.0f;
    if (plain) {
        driven->m_instanceFlags |= INSTANCE_FLAG_PLAIN_TRANSFORM;
    } else {
        driven->m_instanceFlags &= ~INSTANCE_FLAG_PLAIN_TRANSFORM;
    }
    if (node->m_setFlags & 0x20000) driven->m_imageSpeed = node->m_imageSpeed;
    if (node->m_setFlags & 0x40000) driven->m_imageIndex = node->m_imageIndex;
    if (!driven->m_createEventsRun) {
        driven->m_createEventsRun = true;
        Perform_Event(driven, driven, EVENT_PRE_CREATE, 0);
        Perform_Event(driven, driven, EVENT_CREATE, 0);
    }
}

}  // namespace

void InstanceTrack_Evaluate(const SequenceEvalContext& context, TrackEvalNode* node, const float* world,
                            CSequenceBaseTrack* track, float head) {
    node->m_instanceId = -4;
    auto* store = static_cast<CSequenceInstanceTrack*>(track)->TypedStore();
    if (store == nullptr || context.instance == nullptr) return;
    const SequenceWorldParts parts = DecomposeSequenceWorld(world, node->m_rotation);
    const int32_t active = store->GetKeyframeIndexAtTime(head, context.sequence->m_length);
    for (int32_t k = 0; k < store->GetKeyframeCount(); ++k) {
        Keyframe<CInstanceTrackKey>* keyframe = store->At(k);
        SequenceStack_Push(keyframe);
        for (const auto& [channel, key] : keyframe->m_channels) {
            SequenceStack_Push(key.get());
            auto found = context.instance->m_instanceMap.find(SequenceStack_CopyPath());
            SequenceStack_Pop();
            if (found == context.instance->m_instanceMap.end() || found->second.instanceId < 0) continue;
            CInstance* driven = Instance_FindByID(found->second.instanceId);
            if (driven == nullptr) continue;
            driven->m_instanceFlags |= INSTANCE_FLAG_SEQUENCE_PLAYED;
            if (k != active) continue;
            node->m_instanceId = driven->m_id;
            ApplyNodeToInstance(context, node, parts, driven);
        }
        SequenceStack_Pop();
    }
}
