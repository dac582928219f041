// Builtins that make and find sequence and curve objects for game code.
#include "Files/Animation/Sequence_ObjectBuiltins.h"

#include <memory>
#include <string>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_Instances.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/Sequence_ScriptView.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"

namespace {

// A keyframe of the type's key class, or a key of it; null for types without keyframes.
template <template <typename> class Make>
std::unique_ptr<CSequenceBaseClass> SeqObject_ForKeyType(int32_t type) {
    switch (type) {
        case TRACK_TYPE_GRAPHIC: return Make<CGraphicTrackKey>::New();
        case TRACK_TYPE_AUDIO: return Make<CAudioTrackKey>::New();
        case TRACK_TYPE_REAL: return Make<CRealTrackKey>::New();
        case TRACK_TYPE_COLOUR: return Make<CColorTrackKey>::New();
        case TRACK_TYPE_BOOL: return Make<CBoolTrackKey>::New();
        case TRACK_TYPE_STRING: return Make<CStringTrackKey>::New();
        case TRACK_TYPE_SEQUENCE: return Make<CSequenceTrackKey>::New();
        case TRACK_TYPE_SPRITEFRAMES: return Make<CSpriteFramesTrackKey>::New();
        case TRACK_TYPE_INSTANCE: return Make<CInstanceTrackKey>::New();
        case 15: return Make<CMessageEventKey>::New();
        case 16: return Make<CMomentEventKey>::New();
        default: return nullptr;
    }
}
template <typename K>
struct SeqObjectMakeKeyframe {
    static std::unique_ptr<CSequenceBaseClass> New() { return std::make_unique<Keyframe<K>>(); }
};
template <typename K>
struct SeqObjectMakeKey {
    static std::unique_ptr<CSequenceBaseClass> New() { return std::make_unique<K>(); }
};

void SeqObject_ReturnOrphan(RValue* result, std::unique_ptr<CSequenceBaseClass> object) {
    CSequenceView* view = SequenceView_Adopt(std::move(object));
    RValue_Free(result);
    result->kind = KIND_OBJECT;
    result->object = view;
    result->flags = 0;
}

// The new object for a builtin taking one track type.
template <typename Make>
void SeqObject_NewOfType(RValue* result, int32_t argc, RValue* args, const char* countText, const char* typeText,
                         Make make) {
    RValue_SetReal(result, -1.0);
    if (argc != 1) {
        Code_Error("%s", countText);
        return;
    }
    std::unique_ptr<CSequenceBaseClass> object = make(RValue_ToInt32(&args[0]));
    if (!object) {
        Code_Error("%s", typeText);
        return;
    }
    SeqObject_ReturnOrphan(result, std::move(object));
}

CAnimCurve* SeqObject_CurveFromArgument(const RValue* value, bool& wrongObject) {
    wrongObject = false;
    if (RValue_KindOf(value) == KIND_OBJECT) {
        CAnimCurve* curve = SequenceView_As<CAnimCurve>(value, SEQUENCE_KIND_CURVE);
        wrongObject = curve == nullptr;
        return curve;
    }
    return AnimCurve_Get(RValue_ToInt32(value));
}

}  // namespace

QK_BUILTIN(F_sequence_create) {
    RValue_SetReal(result, -1.0);
    CSequence* sequence = SequenceManager::CreateSequence();
    if (sequence == nullptr) {
        Code_Error("sequence_create() - could not create new sequence");
        return;
    }
    SequenceView_Return(result, sequence);
}

QK_BUILTIN(F_sequence_get) {
    RValue_SetReal(result, -1.0);
    if (argc != 1) {
        Code_Error("sequence_get() - requires a sequence ID");
        return;
    }
    CSequence* sequence = nullptr;
    const uint32_t kind = RValue_KindOf(&args[0]);
    if (kind == KIND_OBJECT) {
        sequence = SequenceView_As<CSequence>(&args[0], SEQUENCE_KIND_SEQUENCE);
    } else if (kind == KIND_STRING) {
        sequence = SequenceManager::FindSequence(RValue_GetCStringOrEmpty(&args[0]));
    } else {
        sequence = SequenceManager::GetSequence(RValue_ToInt32(&args[0]));
    }
    if (sequence == nullptr) {
        Code_Error("sequence_get() - specified sequence not valid");
        return;
    }
    SequenceView_Return(result, sequence);
}

QK_BUILTIN(F_sequence_track_new) {
    SeqObject_NewOfType(result, argc, args, "sequencetrack_new() - requires a type parameter", "Unsupported track type",
                        [](int32_t type) -> std::unique_ptr<CSequenceBaseClass> { return SequenceTrack_Create(type); });
}

QK_BUILTIN(F_sequence_keyframe_new) {
    SeqObject_NewOfType(result, argc, args, "sequencekeyframe_new() - requires a type parameter",
                        "Unsupported keyframe type", SeqObject_ForKeyType<SeqObjectMakeKeyframe>);
}

QK_BUILTIN(F_sequence_keyframedata_new) {
    SeqObject_NewOfType(result, argc, args, "sequencekeyframedata_new() - requires a type parameter",
                        "Unsupported keyframe type", SeqObject_ForKeyType<SeqObjectMakeKey>);
}

QK_BUILTIN(F_animcurve_create) {
    RValue_SetReal(result, -1.0);
    CAnimCurve* curve = AnimCurve_Create();
    if (curve == nullptr) {
        Code_Error("animcurve_create() - could not create new curve");
        return;
    }
    SequenceView_Return(result, curve);
}

QK_BUILTIN(F_animcurve_get) {
    RValue_SetReal(result, -1.0);
    if (argc != 1) {
        Code_Error("animcurve_get() - requires a curve ID");
        return;
    }
    bool wrongObject = false;
    CAnimCurve* curve = SeqObject_CurveFromArgument(&args[0], wrongObject);
    if (curve == nullptr) {
        Code_Error("animcurve_get() - specified curve not valid");
        return;
    }
    SequenceView_Return(result, curve);
}

QK_BUILTIN(F_animcurve_get_channel) {
    RValue_SetReal(result, -1.0);
    if (argc != 2) {
        Code_Error("animcurve_get_channel() - wrong number of arguments");
        return;
    }
    bool wrongObject = false;
    const CAnimCurve* curve = SeqObject_CurveFromArgument(&args[0], wrongObject);
    if (wrongObject) {
        Code_Error("animcurve_get_channel() - invalid object specified as curve object (either null or wrong type)");
        return;
    }
    if (curve == nullptr) return;
    if (RValue_KindOf(&args[1]) == KIND_STRING) {
        const std::string name = RValue_GetCStringOrEmpty(&args[1]);
        for (const auto& channel : curve->m_channels) {
            if (channel && channel->m_hasName && channel->m_name == name) return SequenceView_Return(result, channel.get());
        }
        return;
    }
    const int32_t index = RValue_ToInt32(&args[1]);
    if (index < 0 || index >= static_cast<int32_t>(curve->m_channels.size())) {
        Code_Error("animcurve_get_channel() - specified channel index out of range");
        return;
    }
    CAnimCurveChannel* channel = curve->m_channels[static_cast<size_t>(index)].get();
    if (channel == nullptr) {
        Code_Error("animcurve_get_channel() - specified channel is invalid");
        return;
    }
    SequenceView_Return(result, channel);
}

QK_BUILTIN(F_animcurve_channel_evaluate) {
    RValue_SetReal(result, 0.0);
    if (argc != 2) {
        Code_Error("animcurvechannel_evaluate() - wrong number of arguments");
        return;
    }
    CAnimCurveChannel* channel = SequenceView_As<CAnimCurveChannel>(&args[0], SEQUENCE_KIND_CURVE_CHANNEL);
    if (channel == nullptr) {
        Code_Error("animcurvechannel_evaluate() - first parameter is not valid animation curve channel");
        return;
    }
    RValue_SetReal(result, channel->Evaluate(static_cast<float>(RValue_ToReal(&args[1]))));
}

QK_BUILTIN(F_animcurve_channel_new) {
    SeqObject_ReturnOrphan(result, std::make_unique<CAnimCurveChannel>());
}

QK_BUILTIN(F_animcurve_point_new) {
    SeqObject_ReturnOrphan(result, std::make_unique<CCurvePoint>());
}

namespace {
// Keeps a sequence on the evaluation stack for a scope, also when a runtime error leaves it.
struct SeqObjectStackScope {
    explicit SeqObjectStackScope(const CSequence* sequence) { SequenceStack_Push(sequence); }
    ~SeqObjectStackScope() { SequenceStack_Pop(); }
    SeqObjectStackScope(const SeqObjectStackScope&) = delete;
    SeqObjectStackScope& operator=(const SeqObjectStackScope&) = delete;
};
}  // namespace

QK_BUILTIN(F_sequence_instance_override_object) {
    RValue_SetReal(result, -1.0);
    if (argc != 3) {
        Code_Error("sequence_instance_override_object() - wrong number of arguments");
        return;
    }
    CSequenceInstance* instance = SequenceView_As<CSequenceInstance>(&args[0], SEQUENCE_KIND_INSTANCE);
    if (instance == nullptr) {
        Code_Error("sequence_instance_override_object() - specified sequence instance is not valid");
        return;
    }
    const CSequence* sequence = SequenceManager::GetSequence(instance->m_sequence);
    if (sequence == nullptr) return;
    const int32_t objectIndex = RValue_ToInt32(&args[1]);
    const int32_t instanceId = RValue_ToInt32(&args[2]);
    SeqObjectStackScope onStack(sequence);
    SequenceInstance_CreateInstances(instance, sequence->m_tracks, objectIndex, instanceId, -1);
}
