// The per-frame update of sequence instances and the dispatch of their events.
#include "Files/Animation/Sequence_Update.h"
#include "Files/IO/IO_Events.h"

#include <vector>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_Audio.h"
#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Instances.h"
#include "Files/Animation/Sequence_Layers.h"
#include "Files/Animation/Sequence_Load.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_FrameRate.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Step.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Variable/Variable_InstanceEngine.h"
#include "Platform/QKObjectBase.h"

namespace {

std::vector<SequenceQueuedEvent> g_pendingMessages;
std::vector<SequenceQueuedEvent> g_pendingMoments;
std::vector<SequenceQueuedEvent> g_pendingSpriteMessages;
int32_t g_sequenceEventData = -1;
CRoom* g_sequenceDispatchRoom = nullptr;

constexpr int32_t kEventBroadcastMessage = 76;
constexpr int32_t kEventAsyncSystem = 75;

// The root transform of an element's instance: the sequence origin, the element's scale,
// rotation and position and its layer's offset.
void ElementRootMatrix(const CSequence& sequence, const CLayerSequenceElement& element, const CLayer* layer,
                       float* matrix) {
    Matrix_SetIdentity(matrix);
    const float layerX = layer != nullptr ? layer->m_x : 0.0f;
    const float layerY = layer != nullptr ? layer->m_y : 0.0f;
    if (sequence.m_xOrigin == 0.0f && sequence.m_yOrigin == 0.0f && element.m_x == 0.0f && element.m_y == 0.0f &&
        element.m_angle == 0.0f && element.m_xscale == 1.0f && element.m_yscale == 1.0f && layerX == 0.0f &&
        layerY == 0.0f) {
        return;
    }
    TrackEvalNode_BuildTransform(matrix, layerX + element.m_x, layerY + element.m_y, element.m_xscale, element.m_yscale,
                          element.m_angle, sequence.m_xOrigin, sequence.m_yOrigin);
}

void UpdateOneSequenceElement(CRoom* room, int32_t elementId, double frameRate) {
    CLayer* layer = nullptr;
    CLayerElement* found = Layer_GetElement(room, elementId, &layer);
    if (found == nullptr || found->m_type != LAYER_ELEMENT_SEQUENCE) return;
    auto* element = static_cast<CLayerSequenceElement*>(found);
    CSequenceInstance* instance = SequenceManager::GetInstance(element->m_sequenceInstance);
    if (instance == nullptr) return;
    if (!element->m_needsUpdate) {
        if (instance->m_paused && instance->m_initialised) return;
        if (instance->m_finished) return;
    }
    instance->m_wrapped = false;
    CSequence* sequence = SequenceManager::GetSequence(instance->m_sequence);
    if (!instance->m_initialised) {
        if (sequence != nullptr) {
            SequenceStack_Push(sequence);
            SequenceInstance_CreateInstances(instance, sequence->m_tracks, -1, -1, layer != nullptr ? layer->m_id : -1);
            SequenceInstance_CreateAudioEmitters(instance, sequence->m_tracks);
            SequenceStack_Pop();
        }
        instance->m_initialised = true;
    }
    if (sequence == nullptr) return;
    SequenceStack_Push(sequence);
    instance->m_previousHeadPosition = instance->m_headPosition;
    if (!instance->m_paused && !instance->m_finished) {
        double speed = sequence->m_playbackSpeed;
        if (sequence->m_playbackSpeedType == 0) speed /= frameRate;
        instance->m_headPosition += instance->m_speedScale * instance->m_headDirection * static_cast<float>(speed);
    }
    bool finished = false, wrapped = false;
    Sequence_WrapHeadPosition(sequence, instance->m_headPosition, instance->m_headDirection, finished, wrapped);
    instance->m_wrapped = wrapped;
    float matrix[16];
    ElementRootMatrix(*sequence, *element, layer, matrix);
    SequenceEvalContext context{element, sequence, instance};
    SequenceInstance_EvaluateTracks(context, sequence->m_tracks, instance->m_nodes, nullptr, matrix,
                                    instance->m_headPosition, instance->m_previousHeadPosition,
                                    instance->m_headDirection, false);
    if (!instance->m_paused && !instance->m_finished) {
        SequenceInstance_CollectCrossed(*instance, *sequence, sequence->m_messageEvents, frameRate, element->m_id,
                                        g_pendingMessages);
        SequenceInstance_CollectCrossed(*instance, *sequence, sequence->m_moments, frameRate, instance->m_index,
                                        g_pendingMoments);
    }
    if (finished) SequenceInstance_SetInstanceOwnership(instance, 0);
    instance->m_finished = finished;
    element->m_needsUpdate = false;
    SequenceStack_Pop();
}

// Calls a bound function id with the global object as self and other.
void CallSequenceFunction(int32_t functionId) {
    if (functionId < 0) return;
    CInstance* self = Object_AsSelf(GC_GlobalObject());
    RValue result{};
    Function_CallById(self, self, &result, 0, functionId, nullptr, nullptr);
    RValue_Free(&result);
}

// The event method's number in the event-function table: 0 create, 1 destroy, 2 clean up,
// 3 step, 4 step begin, 5 step end, 6 async system; -1 for anything else.
int32_t SequenceEventMethodNumber(int32_t type, int32_t number) {
    if (type == EVENT_CREATE) return 0;
    if (type == EVENT_DESTROY) return 1;
    if (type == 12) return 2;
    if (type == EVENT_STEP && number >= 0 && number <= 2) return number == 0 ? 3 : number == 1 ? 4 : 5;
    if (type == EVENT_OTHER && number == kEventAsyncSystem) return 6;
    return -1;
}

void CallSequenceEventMethod(const CSequence& sequence, int32_t methodNumber) {
    auto bound = sequence.m_eventFunctions.find(methodNumber);
    if (bound != sequence.m_eventFunctions.end()) CallSequenceFunction(bound->second);
}

void BroadcastMessages(std::vector<SequenceQueuedEvent>& queue, const char* eventType) {
    // Handlers may queue more while the queue is walked: walk a copy.
    const std::vector<SequenceQueuedEvent> events = queue;
    queue.clear();
    for (const SequenceQueuedEvent& event : events) {
        const auto* key = static_cast<const CMessageEventKey*>(event.keyframe->FirstKey());
        if (key == nullptr) continue;
        for (const std::string& message : key->m_messages) {
            const DSMapPair pairs[] = {
                {"event_type", 0.0, eventType},
                {"element_id", static_cast<double>(event.owner), nullptr},
                {"message", 0.0, message.c_str()},
            };
            g_sequenceEventData = DS_MapCreateFromPairs(3, pairs);
            SequenceManager_CallSequenceEvents(g_sequenceDispatchRoom, EVENT_OTHER, kEventBroadcastMessage);
            Event_DispatchToAll(EVENT_OTHER, kEventBroadcastMessage);
            DS_MapDestroyById(g_sequenceEventData);
            g_sequenceEventData = -1;
        }
    }
}

}  // namespace

void SequenceManager_UpdateSequences(CRoom* room, double frameRate) {
    g_pendingMessages.clear();
    g_pendingMoments.clear();
    if (room == nullptr) return;
    if (!(frameRate > 0.0)) frameRate = 30.0;
    g_sequenceDispatchRoom = room;
    // An element's update may remove elements: walk a copy of the id list.
    const std::vector<int32_t> ids(room->m_sequenceElementIds, room->m_sequenceElementIds + room->m_sequenceElementCount);
    for (int32_t id : ids) UpdateOneSequenceElement(room, id, frameRate);
    SequenceEvents_DispatchMessages();
    SequenceEvents_DispatchMoments();
}

void SequenceManager_CallSequenceEvents(CRoom* room, int32_t type, int32_t number) {
    if (room == nullptr) return;
    const bool named = (type == EVENT_STEP && number >= 0 && number <= 2) ||
                       (type == EVENT_OTHER && (number == kEventAsyncSystem || number == kEventBroadcastMessage));
    if (!named) return;
    const std::vector<int32_t> ids(room->m_sequenceElementIds, room->m_sequenceElementIds + room->m_sequenceElementCount);
    for (int32_t id : ids) {
        CLayerElement* found = Layer_GetElement(room, id, nullptr);
        if (found == nullptr || found->m_type != LAYER_ELEMENT_SEQUENCE) continue;
        const CSequenceInstance* instance =
            SequenceManager::GetInstance(static_cast<CLayerSequenceElement*>(found)->m_sequenceInstance);
        if (instance == nullptr || instance->m_paused || instance->m_finished) continue;
        const CSequence* sequence = SequenceManager::GetSequence(instance->m_sequence);
        if (sequence == nullptr) continue;
        // The broadcast method has no slot among the seven bound from the file.
        const int32_t method = SequenceEventMethodNumber(type, number);
        if (method >= 0) CallSequenceEventMethod(*sequence, method);
    }
}

void SequenceEvents_DispatchMessages() { BroadcastMessages(g_pendingMessages, "sequence event"); }

void SequenceEvents_DispatchMoments() {
    const std::vector<SequenceQueuedEvent> moments = g_pendingMoments;
    g_pendingMoments.clear();
    for (const SequenceQueuedEvent& moment : moments) {
        if (SequenceManager::GetInstance(moment.owner) == nullptr) continue;
        const auto* key = static_cast<const CMomentEventKey*>(moment.keyframe->FirstKey());
        if (key != nullptr) CallSequenceFunction(key->m_function);
    }
}

void SpriteEvents_QueueMessage(const CKeyframeBase* keyframe, int32_t owner) {
    g_pendingSpriteMessages.push_back({keyframe, owner});
}

void SpriteEvents_DispatchMessages() { BroadcastMessages(g_pendingSpriteMessages, "sprite event"); }

void SpriteEvents_Clear() { g_pendingSpriteMessages.clear(); }

int32_t SequenceEvents_EventData() { return g_sequenceEventData; }

int32_t SequenceInstance_CreateForElement(CLayerSequenceElement* element) {
    if (element == nullptr || !Sequence_Exists(element->m_sequence)) return -1;
    CSequenceInstance* instance = SequenceManager::CreateInstance();
    if (instance == nullptr) return -1;
    instance->m_sequence = element->m_sequence;
    instance->m_headPosition = element->m_headPosition;
    instance->m_speedScale = element->m_speedScale;
    instance->m_elementId = element->m_id;
    return instance->m_index;
}

void SequenceInstance_FreeByIndex(int32_t index) {
    CSequenceInstance* instance = SequenceManager::GetInstance(index);
    SequenceInstance_ReleaseInstances(instance);
    SequenceInstance_FreeAudio(instance);
    SequenceManager::FreeInstance(instance);
}

namespace {

void SequenceRoomCallEvent(int32_t instanceIndex, int32_t event) {
    const CSequenceInstance* instance = SequenceManager::GetInstance(instanceIndex);
    const CSequence* sequence = instance == nullptr ? nullptr : SequenceManager::GetSequence(instance->m_sequence);
    if (sequence == nullptr) return;
    const int32_t method = SequenceEventMethodNumber(event, 0);
    if (method >= 0) CallSequenceEventMethod(*sequence, method);
}

void SequenceStepUpdate() {
    const double rate = static_cast<double>(FrameRate_Result());
    SequenceManager_UpdateSequences(g_RunRoom, rate);
}

void SequenceStepEvents(int32_t type, int32_t number) { SequenceManager_CallSequenceEvents(g_RunRoom, type, number); }

void SequenceStepSpriteMessages() {
    SpriteEvents_DispatchMessages();
    SpriteEvents_Clear();
}

}  // namespace

void Sequence_Install() {
    Sequence_RegisterLoader();
    AnimCurve_RegisterLoader();
    RunStepHooks step;
    step.sequenceUpdate = SequenceStepUpdate;
    step.sequenceEvents = SequenceStepEvents;
    step.sequenceMessages = SequenceStepSpriteMessages;
    step.updateLayers = Room_UpdateLayers;
    step.sequenceImage = Sequence_InstanceImage;
    Run_SetStepHooks(step);
    RoomServices services = Room_Services();
    services.createSequenceInstance = SequenceInstance_CreateForElement;
    services.callSequenceEvent = SequenceRoomCallEvent;
    services.freeSequenceInstance = SequenceInstance_FreeByIndex;
    Room_SetServices(services);
    PrepareGameHooks prepare = Run_PrepareHooks();
    prepare.sequences = Sequence_BindEventFunctions;
    Run_SetPrepareHooks(prepare);
    EventMapSources sources;
    sources.eventData = IO_CurrentEventData;
    Variable_SetEventMapSources(sources);
}
