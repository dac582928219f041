// Playing sequence elements: head speeds, broadcast messages in crossing order, moments and
// the sequences' event methods, through the room's sequence elements and recording objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Instances.h"
#include "Files/Animation/Sequence_Load.h"
#include "Files/Animation/Sequence_Update.h"
#include "Files/Code/Code_Convert.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Code/Code_String.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_Step.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Variable/Variable_InstanceEngine.h"
#include "Sequence_TestSupport.h"
#include "Sequence_ViewTestSupport.h"
#include "engine/Files/Object/Object_TestSupport.h"

namespace {

constexpr int32_t kBroadcastCode = 1;
constexpr int32_t kMomentCode = 2;
constexpr int32_t kStepMethodCode = 3;

// A value of the map being broadcast, as text (numbers as whole numbers).
std::string SequenceEventDataValue(const char* name) {
    const std::string text = SequenceTestMapValue(SequenceEvents_EventData(), name);
    const size_t point = text.find('.');
    return std::isdigit(static_cast<unsigned char>(text.empty() ? 'x' : text[0])) && point != std::string::npos
               ? text.substr(0, point)
               : text;
}

void AddMessageKeyframe(CSequence* sequence, float frame, std::vector<std::string> messages) {
    KeyChannelMap<CMessageEventKey> channels;
    channels[0] = std::make_unique<CMessageEventKey>();
    channels[0]->m_messages = std::move(messages);
    sequence->m_messageEvents.AddKeyframe(frame, 0, false, false, channels);
}

class SequencePlayback : public objtest::World {
protected:
    void SetUp() override {
        World::SetUp();
        Layer_InitPools();
        Sequence_Install();
        CObjectTS* listener = AddObject(0, "oListener");
        AddHandler(listener, EVENT_OTHER, 76, kBroadcastCode);
        Object_BuildEventLists();
        AddInstance(0);
        objtest::Behaviours()[kBroadcastCode] = [this](CInstance*, CInstance*) {
            heard.push_back(SequenceEventDataValue("message") + "@" + SequenceEventDataValue("element_id") + "/" +
                            SequenceEventDataValue("event_type"));
        };
        layer = Layer_Create(&m_room, 0, "Sequences");
    }
    void TearDown() override {
        Layer_RemoveAll(&m_room);
        Sequences_FreeAll();
        Room_SetServices({});
        Run_ClearStepHooks();
        Variable_ClearEventMapSources();
        World::TearDown();
    }

    // A sequence element playing the sequence; returns its instance.
    CSequenceInstance* Play(CSequence* sequence, float head = 0.0f) {
        auto* element = static_cast<CLayerSequenceElement*>(Layer_NewElement(LAYER_ELEMENT_SEQUENCE));
        element->m_sequence = sequence->m_index;
        element->m_headPosition = head;
        elementId = Layer_AddElement(&m_room, layer, element, true);
        return SequenceManager::GetInstance(element->m_sequenceInstance);
    }

    void Update(int frames = 1) {
        for (int i = 0; i < frames; ++i) SequenceManager_UpdateSequences(&m_room, 60.0);
    }

    CLayer* layer = nullptr;
    int32_t elementId = -1;
    std::vector<std::string> heard;
};

CSequence* MakePlaybackSequence(float length, int32_t mode, float speed, int32_t speedType) {
    CSequence* sequence = SequenceManager::CreateSequence();
    sequence->m_length = length;
    sequence->m_playbackMode = mode;
    sequence->m_playbackSpeed = speed;
    sequence->m_playbackSpeedType = speedType;
    return sequence;
}

}  // namespace

TEST_F(SequencePlayback, HeadSpeedFollowsTheSpeedTypeAndScale) {
    CSequenceInstance* perSecond = Play(MakePlaybackSequence(1000, 1, 60, 0));
    CSequenceInstance* perFrame = Play(MakePlaybackSequence(1000, 1, 60, 1));
    CSequenceInstance* stopped = Play(MakePlaybackSequence(1000, 1, 60, 1));
    ASSERT_NE(perSecond, nullptr);
    ASSERT_NE(perFrame, nullptr);
    stopped->m_speedScale = 0;
    Update(2);
    EXPECT_FLOAT_EQ(perSecond->m_headPosition, 2.0f);
    EXPECT_FLOAT_EQ(perFrame->m_headPosition, 120.0f);
    EXPECT_EQ(stopped->m_headPosition, 0.0f);
    perFrame->m_paused = true;
    Update();
    EXPECT_FLOAT_EQ(perFrame->m_headPosition, 120.0f);
}

TEST_F(SequencePlayback, MessagesForwardBackwardAndAcrossAWrap) {
    CSequence* sequence = MakePlaybackSequence(10, 1, 2, 1);
    AddMessageKeyframe(sequence, 0, {"start"});
    AddMessageKeyframe(sequence, 3, {"a", "b", "c"});
    AddMessageKeyframe(sequence, 9, {"end"});
    CSequenceInstance* instance = Play(sequence);
    const std::string at = "@" + std::to_string(elementId) + "/sequence event";
    Update();  // 0 -> 2: the keyframe at 0 fires on the first update
    EXPECT_EQ(heard, std::vector<std::string>{"start" + at});
    EXPECT_EQ(SequenceEvents_EventData(), -1);
    heard.clear();
    Update();  // 2 -> 4: three strings, three broadcasts
    EXPECT_EQ(heard, (std::vector<std::string>{"a" + at, "b" + at, "c" + at}));
    heard.clear();
    Update(3);  // 4 -> 6 -> 8 -> 0 (wrapped): 9; the keyframe at 0 waits for a head beyond it
    EXPECT_EQ(heard, std::vector<std::string>{"end" + at});
    heard.clear();
    Update();
    EXPECT_EQ(heard, std::vector<std::string>{"start" + at});
    heard.clear();
    instance->m_headPosition = 4;
    instance->m_headDirection = -1;
    Update();  // 4 -> 2 backwards
    EXPECT_EQ(heard, (std::vector<std::string>{"a" + at, "b" + at, "c" + at}));
    heard.clear();
    instance->m_paused = true;
    Update(3);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SequencePlayback, OnceModeFinishesAndFiresTheEndKeyframe) {
    CSequence* sequence = MakePlaybackSequence(4, 0, 3, 1);
    AddMessageKeyframe(sequence, 4, {"done"});
    CSequenceInstance* instance = Play(sequence);
    Update();
    EXPECT_TRUE(heard.empty());
    Update();  // 3 -> 6 clamps to 4: finished, the keyframe at the end fires
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(instance->m_finished);
    EXPECT_EQ(instance->m_headPosition, 4.0f);
    Update();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SequencePlayback, MomentsAndEventMethodsCallTheirFunctions) {
    const int32_t moment = Script_Add("tsl_Script_moment", kMomentCode);
    Script_GetByIndex(moment)->Prepare();
    const int32_t step = Script_Add("tsl_Script_seqStep", kStepMethodCode);
    Script_GetByIndex(step)->Prepare();
    CSequence* sequence = MakePlaybackSequence(10, 1, 1, 1);
    KeyChannelMap<CMomentEventKey> channels;
    channels[0] = std::make_unique<CMomentEventKey>();
    channels[0]->m_eventName = "tsl_Script_moment";
    channels[0]->m_hasEventName = true;
    sequence->m_moments.AddKeyframe(1, 0, false, false, channels);
    sequence->m_eventFunctionNames[3] = "tsl_Script_seqStep";
    sequence->m_eventFunctionNames[9] = "tsl_Script_seqStep";  // no method of that number
    ASSERT_TRUE(Sequence_BindEventFunctions());
    EXPECT_EQ(sequence->m_eventFunctions.size(), 1u);
    CSequenceInstance* instance = Play(sequence);
    ASSERT_NE(instance, nullptr);
    Update();  // 0 -> 1: the moment at 1 waits
    EXPECT_TRUE(objtest::CalledCodes().empty());
    Update();
    EXPECT_EQ(objtest::CalledCodes(), std::vector<int32_t>{kMomentCode});
    SequenceManager_CallSequenceEvents(&m_room, EVENT_STEP, EVENT_STEP_NORMAL);
    SequenceManager_CallSequenceEvents(&m_room, EVENT_STEP, EVENT_STEP_BEGIN);  // not bound
    EXPECT_EQ(objtest::CalledCodes(), (std::vector<int32_t>{kMomentCode, kStepMethodCode}));
}

TEST_F(SequencePlayback, InstanceTracksCreateAndDriveTheirInstances) {
    constexpr int32_t kCreateCode = 4;
    AddHandler(Object_FindByIndex(0), EVENT_CREATE, 0, kCreateCode);
    Object_BuildEventLists();
    CSequence* sequence = MakePlaybackSequence(10, 1, 1, 1);
    auto track = std::make_unique<CSequenceInstanceTrack>();
    KeyChannelMap<CInstanceTrackKey> channels;
    channels[0] = std::make_unique<CInstanceTrackKey>();
    channels[0]->m_objectIndex = 0;
    track->m_store.AddKeyframe(0, 10, false, false, channels);
    auto position = std::make_unique<CSequenceRealTrack>();
    position->m_parameter = TRACK_PARAM_POSITION;
    KeyChannelMap<CRealTrackKey> values;
    for (int c = 0; c < 2; ++c) {
        values[c] = std::make_unique<CRealTrackKey>();
        values[c]->m_value = c == 0 ? 10.0f : 20.0f;
    }
    position->m_store.AddKeyframe(0, 10, false, false, values);
    track->AppendChild(std::move(position));
    sequence->m_tracks.push_back(std::move(track));
    CSequenceInstance* instance = Play(sequence);
    Update(2);
    ASSERT_EQ(instance->m_instanceMap.size(), 1u);
    const SequenceInstanceRecord record = instance->m_instanceMap.begin()->second;
    EXPECT_TRUE(record.owned);
    CInstance* driven = Instance_FindByID(record.instanceId);
    ASSERT_NE(driven, nullptr);
    EXPECT_EQ(driven->m_x, 10.0f);
    EXPECT_EQ(driven->m_y, 20.0f);
    EXPECT_TRUE(driven->m_instanceFlags & INSTANCE_FLAG_SEQUENCE_CREATED);
    // Its create event runs once, when the sequence first shows it.
    const std::vector<int32_t> codes = objtest::CalledCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kCreateCode), 1);

    // An override with an existing instance attaches it without owning it; the created one goes.
    CInstance* existing = AddInstance(0);
    SequenceStack_Push(sequence);
    SequenceInstance_CreateInstances(instance, sequence->m_tracks, -3, existing->m_id, -1);
    SequenceStack_Pop();
    EXPECT_TRUE(driven->m_instanceFlags & INSTANCE_FLAG_DESTROYED);
    Update();
    EXPECT_EQ(existing->m_x, 10.0f);
    EXPECT_FALSE(instance->m_instanceMap.begin()->second.owned);
    // Freeing the element's instance lets the attached instance live.
    Layer_RemoveAll(&m_room);
    EXPECT_FALSE(existing->m_instanceFlags & INSTANCE_FLAG_DESTROYED);
    m_room.RemoveDestroyedInstances();
}

// The instance's "elementID" finds the element playing it, even when the id it keeps is stale,
// and its "event_data" is the map being broadcast.
TEST_F(SequencePlayback, InstanceViewFindsItsElementAndTheBroadcastMap) {
    CSequence* sequence = MakePlaybackSequence(10, 1, 1, 1);
    CSequenceInstance* instance = Play(sequence);
    CSequenceView* view = SequenceView_Of(instance);
    auto read = [&](const char* name) {
        RValue value = SequenceViewTest_Get(view, name);
        const double real = RValue_ToReal(&value);
        RValue_Free(&value);
        return real;
    };
    EXPECT_EQ(read("elementID"), elementId);
    instance->m_elementId = elementId + 100;
    EXPECT_EQ(read("elementID"), elementId);
    EXPECT_EQ(instance->m_elementId, elementId);
    EXPECT_EQ(read("event_data"), -1);
    AddMessageKeyframe(sequence, 0, {"hello"});
    objtest::Behaviours()[kBroadcastCode] = [&](CInstance*, CInstance*) {
        heard.push_back(std::to_string(static_cast<int32_t>(read("event_data")) == SequenceEvents_EventData()));
    };
    Update();
    EXPECT_EQ(heard, std::vector<std::string>{"1"});
    g_RunRoom = nullptr;
    EXPECT_EQ(read("elementID"), -1);
    g_RunRoom = &m_room;
}

// An asynchronous system event reaches the running sequences' "event_async_system" method before
// the objects, with its map readable as the instance's "async_load".
TEST_F(SequencePlayback, AsyncSystemEventsCallTheSequenceMethodFirst) {
    constexpr int32_t kAsyncMethodCode = 5;
    Async_Install();
    const int32_t method = Script_Add("tsl_Script_seqAsync", kAsyncMethodCode);
    Script_GetByIndex(method)->Prepare();
    CSequence* sequence = MakePlaybackSequence(10, 1, 1, 1);
    sequence->m_eventFunctionNames[6] = "tsl_Script_seqAsync";
    ASSERT_TRUE(Sequence_BindEventFunctions());
    CSequenceInstance* instance = Play(sequence);
    double seen = -2;
    objtest::Behaviours()[kAsyncMethodCode] = [&](CInstance*, CInstance*) {
        RValue value = SequenceViewTest_Get(SequenceView_Of(instance), "async_load");
        seen = RValue_ToReal(&value);
        RValue_Free(&value);
    };
    const int32_t map = DS_MapCreateFromPairs(0, nullptr);
    Async_PostMapEvent(map, 75);
    Async_ProcessRequests();
    EXPECT_EQ(objtest::CalledCodes(), std::vector<int32_t>{kAsyncMethodCode});
    EXPECT_EQ(seen, map);
    Async_FreeAll();
}
