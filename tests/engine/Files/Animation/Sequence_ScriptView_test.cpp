// Sequences, tracks, keyframes, keys and curves as game code sees them: struct views with
// accessor properties, the builtins that make and find them, and what the changes do to
// evaluation.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/Sequence_ScriptView.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Property.h"
#include "Files/Function/Function_Resource.h"
#include "Files/IO/IO_GameData.h"
#include "Sequence_ViewTestSupport.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "support/Test_Collector.h"

namespace {

class SequenceScriptViews : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        g_GameData.header.version2 = true;
        Resource_RegisterFunctions();
    }
    void TearDown() override {
        for (RValue& value : m_reads) RValue_Free(&value);
        Sequences_FreeAll();
        BuiltinTest::TearDown();
        // The views are collected objects: the next test starts with none left behind.
        m_values.Release();
        Test_ReleaseCollectedObjects();
    }

    // A builtin result that must be an object view.
    QKObjectBase* Made(const char* name, std::initializer_list<Arg> args) {
        const RValue& result = Call(name, args);
        EXPECT_EQ(RValue_KindOf(&result), KIND_OBJECT) << name;
        return RValue_KindOf(&result) == KIND_OBJECT ? result.object : nullptr;
    }

    const RValue& Get(QKObjectBase* object, const char* name, int32_t index = ARRAY_NO_INDEX) {
        return m_reads.emplace_back(SequenceViewTest_Get(object, name, index));
    }
    double GetReal(QKObjectBase* object, const char* name, int32_t index = ARRAY_NO_INDEX) {
        return RValue_ToReal(&Get(object, name, index));
    }
    std::vector<double> GetReals(QKObjectBase* object, const char* name) {
        const RValue& value = Get(object, name);
        std::vector<double> reals;
        if (RValue_KindOf(&value) != KIND_ARRAY) return reals;
        for (int32_t i = 0; i < value.array->length; ++i) reals.push_back(RValue_ToReal(&value.array->items[i]));
        return reals;
    }
    std::vector<QKObjectBase*> GetObjects(QKObjectBase* object, const char* name) {
        const RValue& value = Get(object, name);
        std::vector<QKObjectBase*> objects;
        if (RValue_KindOf(&value) != KIND_ARRAY) return objects;
        for (int32_t i = 0; i < value.array->length; ++i) objects.push_back(value.array->items[i].object);
        return objects;
    }
    void Set(QKObjectBase* object, const char* name, const RValue& value, int32_t index = ARRAY_NO_INDEX) {
        SequenceViewTest_Set(object, name, value, index);
    }
    RValue Objects(std::initializer_list<QKObjectBase*> objects) {
        std::vector<RValue> values;
        RefDynamicArrayOfRValue* array = m_values.Array({});
        Array_Resize(array, static_cast<int32_t>(objects.size()));
        int32_t i = 0;
        for (QKObjectBase* object : objects) {
            array->items[i] = ObjectValue(object);
            ++i;
        }
        return ArrayValue(array);
    }
    static RValue ObjectValue(QKObjectBase* object) { return SequenceViewTest_Object(object); }
    template <typename T>
    static T* Engine(QKObjectBase* view) {
        return static_cast<T*>(static_cast<CSequenceView*>(view)->m_target);
    }

    std::deque<RValue> m_reads;
};

}  // namespace

// The main road: a sequence built entirely by game code holds the tracks, keyframes and keys
// it was given, and evaluation reads them.
TEST_F(SequenceScriptViews, ScriptBuiltSequenceReachesEvaluation) {
    QKObjectBase* sequence = Made("sequence_create", {});
    ASSERT_NE(sequence, nullptr);
    EXPECT_STREQ(sequence->m_className, "Sequence");
    EXPECT_STREQ(sequence->m_prototype->m_className, "SequencePrototype");
    EXPECT_EQ(RValue_ToReal(sequence->GetVarByName("event_step")), -1.0);
    Set(sequence, "length", Number(60));

    QKObjectBase* track = Made("sequence_track_new", {TRACK_TYPE_REAL});
    QKObjectBase* keyframe = Made("sequence_keyframe_new", {TRACK_TYPE_REAL});
    QKObjectBase* key = Made("sequence_keyframedata_new", {TRACK_TYPE_REAL});
    EXPECT_STREQ(track->m_className, "SequenceRealTrack");
    EXPECT_STREQ(keyframe->m_className, "SequenceKeyframe");
    EXPECT_STREQ(key->m_className, "SequenceRealKeyframeData");
    Set(track, "name", m_values.String("rotation"));
    EXPECT_EQ(GetReal(track, "subType"), TRACK_PARAM_ROTATION);
    Set(key, "channel", Number(0));
    Set(key, "value", Number(45));
    Set(keyframe, "frame", Number(0));
    Set(keyframe, "length", Number(60));
    Set(keyframe, "channels", Objects({key}));
    Set(track, "keyframes", Objects({keyframe}));
    Set(sequence, "tracks", Objects({track}));

    auto* engineSequence = Engine<CSequence>(sequence);
    ASSERT_EQ(engineSequence->m_tracks.size(), 1u);
    auto* realTrack = static_cast<CSequenceRealTrack*>(engineSequence->m_tracks[0].get());
    float value = 0;
    ASSERT_TRUE(realTrack->Evaluate(0, 10, 60, value));
    EXPECT_EQ(value, 45.0f);
    // The same views come back through the properties, and a change reaches the next bake.
    EXPECT_EQ(GetObjects(sequence, "tracks"), std::vector<QKObjectBase*>{track});
    EXPECT_EQ(GetObjects(track, "keyframes"), std::vector<QKObjectBase*>{keyframe});
    Set(key, "value", Number(90));
    ASSERT_TRUE(realTrack->Evaluate(0, 10, 60, value));
    EXPECT_EQ(value, 90.0f);

    EXPECT_EQ(Made("sequence_get", {engineSequence->m_index}), sequence);
    Set(sequence, "name", m_values.String("made"));
    EXPECT_EQ(Made("sequence_get", {"made"}), sequence);
    EXPECT_EQ(Made("sequence_get", {ObjectValue(sequence)}), sequence);
    // Object arguments reach the index-based builtins too.
    EXPECT_EQ(Real("sequence_get_length", {ObjectValue(sequence)}), 60);
    EXPECT_EQ(Real("sequence_exists", {ObjectValue(sequence)}), 1);
    Call("sequence_destroy", {ObjectValue(sequence)});
    EXPECT_EQ(Real("sequence_exists", {ObjectValue(sequence)}), 0);
    // The views of freed objects read as -1 and ignore writes.
    EXPECT_EQ(GetReal(sequence, "length"), -1);
    EXPECT_EQ(GetReal(key, "value"), -1);
    Set(key, "value", Number(3));
}

TEST_F(SequenceScriptViews, SettersClampAndKeepOutOfRangeModes) {
    QKObjectBase* sequence = Made("sequence_create", {});
    const struct {
        const char* name;
        double written;
        double read;
    } cases[] = {
        {"length", -5, 0},  {"volume", -1, 0},          {"volume", 0.5, 0.5},       {"loopmode", 2, 2},
        {"loopmode", 3, 2}, {"playbackSpeedType", 1, 1}, {"playbackSpeedType", -1, 1}, {"xorigin", 12.5, 12.5},
    };
    for (const auto& test : cases) {
        Set(sequence, test.name, Number(test.written));
        EXPECT_EQ(GetReal(sequence, test.name), test.read) << test.name << " = " << test.written;
    }
    QKObjectBase* track = Made("sequence_track_new", {TRACK_TYPE_COLOUR});
    EXPECT_STREQ(track->m_prototype->m_className, "SequenceColourPrototype");
    Set(track, "interpolation", Number(1));
    Set(track, "interpolation", Number(4));
    EXPECT_EQ(GetReal(track, "interpolation"), 1);
    EXPECT_EQ(GetReal(track, "visible"), 1);
    Set(track, "enabled", Number(0));
    EXPECT_EQ(GetReal(track, "enabled"), 0);
    EXPECT_FALSE(Engine<CSequenceBaseTrack>(track)->IsEnabled());
    EXPECT_EQ(GetReal(track, "linkedTrack"), -1);
}

TEST_F(SequenceScriptViews, TrackListsKeepTheirOrdersAndRefuseStrangers) {
    QKObjectBase* sequence = Made("sequence_create", {});
    QKObjectBase* group = Made("sequence_track_new", {TRACK_TYPE_GROUP});
    QKObjectBase* a = Made("sequence_track_new", {TRACK_TYPE_GRAPHIC});
    QKObjectBase* b = Made("sequence_track_new", {TRACK_TYPE_GRAPHIC});
    Set(group, "tracks", Objects({a, b}));
    EXPECT_EQ(GetObjects(group, "tracks"), (std::vector<QKObjectBase*>{a, b}));
    EXPECT_EQ(Engine<CSequenceBaseTrack>(a)->m_parent, Engine<CSequenceBaseTrack>(group));
    // A sequence's list is built by pushing each track at the front.
    QKObjectBase* c = Made("sequence_track_new", {TRACK_TYPE_AUDIO});
    Set(sequence, "tracks", Objects({group, c}));
    EXPECT_EQ(GetObjects(sequence, "tracks"), (std::vector<QKObjectBase*>{c, group}));
    // A track the group holds cannot be put into a second list as well.
    EXPECT_EQ(ErrorOf([&] { Set(sequence, "tracks", Objects({c, a})); }),
              "Entry 1 in array passed to tracks property is not a track");
    EXPECT_EQ(GetObjects(sequence, "tracks"), (std::vector<QKObjectBase*>{c, group}));
    // Dropping a track from the list frees it; its view goes dead.
    Set(sequence, "tracks", Objects({group}));
    EXPECT_EQ(GetReal(c, "type"), -1);
    EXPECT_EQ(GetReal(a, "type"), TRACK_TYPE_GRAPHIC);
}

TEST_F(SequenceScriptViews, ErrorTexts) {
    QKObjectBase* sequence = Made("sequence_create", {});
    QKObjectBase* track = Made("sequence_track_new", {TRACK_TYPE_STRING});
    QKObjectBase* keyframe = Made("sequence_keyframe_new", {TRACK_TYPE_STRING});
    QKObjectBase* realKey = Made("sequence_keyframedata_new", {TRACK_TYPE_REAL});
    QKObjectBase* messageKey = Made("sequence_keyframedata_new", {15});
    EXPECT_STREQ(messageKey->m_className, "SequenceMessageEventKeyframeData");
    const struct {
        std::function<void()> body;
        const char* message;
    } cases[] = {
        {[&] { Get(sequence, "length", 0); }, "trying to index a property which is not an array"},
        {[&] { Set(sequence, "name", Number(1), 0); }, "trying to index a property which is not an array"},
        {[&] { Get(sequence, "tracks", 3); }, "trying to access index 3 from an array with 0 elements"},
        {[&] { Set(sequence, "tracks", Objects({}), 0); },
         "Can't currently set an individual element of the tracks property"},
        {[&] { Set(track, "tracks", Objects({sequence})); }, "Entry 0 in array passed to tracks property is not a track"},
        {[&] { Set(track, "keyframes", Objects({track})); },
         "Invalid value found in keyframe array passed to keyframes property"},
        {[&] { Set(keyframe, "channels", Objects({realKey})); },
         "Entry 0 in array passed to channels property is not an keyframe channel"},
        {[&] { Set(keyframe, "channels", Objects({}), 1); },
         "Can't currently set an individual element of the channels property"},
        {[&] { Set(messageKey, "events", Objects({sequence})); },
         "Entry 0 in array passed to events property is not a string"},
        {[&] { Set(messageKey, "events", Objects({}), 0); },
         "Can't currently set an individual element of the events property"},
        {[&] { Get(messageKey, "events", 2); }, "Trying to access entry 2 in an array with 0 elements"},
        {[&] { Set(realKey, "curve", Number(7)); }, "Invalid curve passed to curve property of keyframe channel"},
        {[&] { Call("sequence_track_new", {12}); }, "Unsupported track type"},
        {[&] { Call("sequence_keyframe_new", {8}); }, "Unsupported keyframe type"},
        {[&] { Call("sequence_keyframedata_new", {}); }, "sequencekeyframedata_new() - requires a type parameter"},
        {[&] { Call("sequence_track_new", {}); }, "sequencetrack_new() - requires a type parameter"},
        {[&] { Call("sequence_get", {"nowhere"}); }, "sequence_get() - specified sequence not valid"},
        {[&] { Call("sequence_get", {ObjectValue(track)}); }, "sequence_get() - specified sequence not valid"},
    };
    for (const auto& test : cases) EXPECT_EQ(ErrorOf(test.body), test.message);
}

TEST_F(SequenceScriptViews, KeysReadAndWriteTheirValues) {
    QKObjectBase* colour = Made("sequence_keyframedata_new", {TRACK_TYPE_COLOUR});
    Engine<CColorTrackKey>(colour)->m_colour = 0xFF0000FFu;
    EXPECT_EQ(GetReals(colour, "colour"), (std::vector<double>{1, 1, 0, 0}));
    EXPECT_EQ(GetReals(colour, "color"), (std::vector<double>{1, 1, 0, 0}));
    RefDynamicArrayOfRValue* channels = m_values.Array({Number(0.5), Number(1), Number(0), Number(0)});
    Set(colour, "color", ArrayValue(channels));
    EXPECT_EQ(Engine<CColorTrackKey>(colour)->m_colour, 0x7F0000FFu);
    EXPECT_EQ(ErrorOf([&] { Set(colour, "colour", ArrayValue(m_values.Array({Number(1)}))); }),
              "Invalid array passed to color property");
    EXPECT_EQ(ErrorOf([&] { Get(colour, "colour", 4); }), "trying to access index 4 from an array with 4 elements");

    // Whole channel arrays read in channel order, whatever order they were written in.
    QKObjectBase* keyframe = Made("sequence_keyframe_new", {TRACK_TYPE_GRAPHIC});
    QKObjectBase* second = Made("sequence_keyframedata_new", {TRACK_TYPE_GRAPHIC});
    QKObjectBase* first = Made("sequence_keyframedata_new", {TRACK_TYPE_GRAPHIC});
    Set(second, "channel", Number(2));
    Set(first, "channel", Number(0));
    Set(second, "spriteIndex", Number(4));
    Set(keyframe, "channels", Objects({second, first}));
    EXPECT_EQ(GetObjects(keyframe, "channels"), (std::vector<QKObjectBase*>{first, second}));
    EXPECT_EQ(GetReal(second, "spriteIndex"), 4);

    QKObjectBase* message = Made("sequence_keyframedata_new", {15});
    Set(message, "events", ArrayValue(m_values.Array({m_values.String("open"), m_values.String("shut")})));
    EXPECT_EQ(Engine<CMessageEventKey>(message)->m_messages, (std::vector<std::string>{"open", "shut"}));
    QKObjectBase* moment = Made("sequence_keyframedata_new", {16});
    EXPECT_STREQ(moment->m_className, "SequenceKeyframeData");
    EXPECT_EQ(RValue_ToReal(moment->GetVarByName("event")), -1.0);

    // A real key takes a table curve by index or object; writing the value drops it again.
    QKObjectBase* real = Made("sequence_keyframedata_new", {TRACK_TYPE_REAL});
    QKObjectBase* curve = Made("animcurve_create", {});
    Set(real, "curve", ObjectValue(curve));
    EXPECT_EQ(Get(real, "curve").object, curve);
    Set(real, "value", Number(2));
    EXPECT_EQ(GetReal(real, "curve"), -1);
}

TEST_F(SequenceScriptViews, CurvesBuiltByScriptEvaluate) {
    QKObjectBase* curve = Made("animcurve_create", {});
    QKObjectBase* channel = Made("animcurve_channel_new", {});
    QKObjectBase* start = Made("animcurve_point_new", {});
    QKObjectBase* end = Made("animcurve_point_new", {});
    EXPECT_STREQ(curve->m_className, "AnimationCurve");
    EXPECT_STREQ(channel->m_className, "AnimationCurveChannel");
    EXPECT_STREQ(start->m_className, "CurvePoint");
    Set(end, "posx", Number(1));
    Set(end, "value", Number(10));
    Set(channel, "name", m_values.String("x"));
    Set(channel, "type", Number(ANIMCURVE_TYPE_LINEAR));
    Set(channel, "points", Objects({start, end}));
    Set(curve, "channels", Objects({channel}));
    EXPECT_EQ(Real("animcurve_channel_evaluate", {ObjectValue(channel), 0.5}), 5);
    // A point's change is seen by the next evaluation.
    Set(end, "value", Number(20));
    EXPECT_EQ(Real("animcurve_channel_evaluate", {ObjectValue(channel), 0.5}), 10);

    const int32_t index = Engine<CAnimCurve>(curve)->m_index;
    EXPECT_EQ(Made("animcurve_get", {index}), curve);
    EXPECT_EQ(Made("animcurve_get_channel", {ObjectValue(curve), "x"}), channel);
    EXPECT_EQ(Made("animcurve_get_channel", {index, 0}), channel);
    EXPECT_EQ(Real("animcurve_get_channel", {index, "y"}), -1);
    // Setting the points to a number changes nothing.
    Set(channel, "points", Number(3));
    EXPECT_EQ(GetObjects(channel, "points"), (std::vector<QKObjectBase*>{start, end}));

    const struct {
        std::function<void()> body;
        const char* message;
    } errors[] = {
        {[&] { Get(channel, "type", 0); }, "trying to index a property which is not an array"},
        {[&] { Get(curve, "channels", 5); }, "Trying to access entry 5 in an array with 1 elements"},
        {[&] { Set(curve, "channels", Objects({channel, start})); },
         "Entry 1 in array passed to channels property is not an animation curve channel"},
        {[&] { Set(channel, "points", Objects({curve})); }, "Entry 0 in array passed to points property is not a point"},
        {[&] { Set(channel, "points", Objects({}), 0); },
         "Can't currently set an individual element of the points property"},
        {[&] { Call("animcurve_get_channel", {index, 99}); },
         "animcurve_get_channel() - specified channel index out of range"},
        {[&] { Call("animcurve_get_channel", {ObjectValue(channel), 0}); },
         "animcurve_get_channel() - invalid object specified as curve object (either null or wrong type)"},
        {[&] { Call("animcurve_channel_evaluate", {ObjectValue(curve), 0}); },
         "animcurvechannel_evaluate() - first parameter is not valid animation curve channel"},
        {[&] { Call("animcurve_get", {index + 5}); }, "animcurve_get() - specified curve not valid"},
    };
    for (const auto& test : errors) EXPECT_EQ(ErrorOf(test.body), test.message);
    EXPECT_EQ(GetObjects(curve, "channels"), std::vector<QKObjectBase*>{channel});
}
