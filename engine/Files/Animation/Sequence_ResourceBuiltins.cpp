// The sequence and animation-curve builtins over indices and track ids.
#include "Files/Animation/Sequence_ResourceBuiltins.h"

#include <string>
#include <vector>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

// A sequence named by an argument: a name, else an index (object values name none here).
CSequence* SequenceFromArgument(const RValue* args, int32_t index) {
    const uint32_t kind = RValue_KindOf(&args[index]);
    if (kind == KIND_OBJECT) return nullptr;
    if (kind == KIND_STRING) return SequenceManager::FindSequence(QKGetString(args, index));
    return SequenceManager::GetSequence(QKGetInt32(args, index));
}

CSequenceBaseTrack* TrackFromArgument(const RValue* args, int32_t index) {
    if (RValue_KindOf(&args[index]) == KIND_OBJECT) return nullptr;
    return SequenceTrack_FindById(QKGetInt32(args, index));
}

bool SequenceBuiltinCount(int32_t argc, int32_t expected, const char* name) {
    if (argc == expected) return true;
    Code_Error("%s() - wrong number of arguments", name);
    return false;
}

void ReturnTrackIds(RValue* result, const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks) {
    std::vector<double> ids;
    for (const auto& track : tracks) ids.push_back(track->m_id);
    Array_CreateOfReals(result, static_cast<int32_t>(ids.size()), ids.data());
}

}  // namespace

QK_BUILTIN(F_sequence_get_length) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_get_length")) return;
    if (const CSequence* sequence = SequenceFromArgument(args, 0)) Builtin_ReturnReal(result, sequence->m_length);
}

QK_BUILTIN(F_sequence_get_fps) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_get_fps")) return;
    if (const CSequence* sequence = SequenceFromArgument(args, 0)) Builtin_ReturnReal(result, sequence->m_playbackSpeed);
}

QK_BUILTIN(F_sequence_get_loopmode) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_get_loopmode")) return;
    if (const CSequence* sequence = SequenceFromArgument(args, 0)) Builtin_ReturnReal(result, sequence->m_playbackMode);
}

QK_BUILTIN(F_sequence_get_name) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_get_name")) return;
    if (const CSequence* sequence = SequenceFromArgument(args, 0)) {
        RValue_SetString(result, sequence->m_hasName ? sequence->m_name.c_str() : "");
    }
}

QK_BUILTIN(F_sequence_length) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 2, "sequence_length")) return;
    CSequence* sequence = SequenceFromArgument(args, 0);
    const int32_t frames = QKGetInt32(args, 1);
    if (sequence == nullptr) return;
    sequence->m_length = frames > 0 ? static_cast<float>(frames) : 0.0f;
    sequence->MarkChanged();
}

QK_BUILTIN(F_sequence_fps) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 2, "sequence_fps")) return;
    CSequence* sequence = SequenceFromArgument(args, 0);
    const float speed = QKGetFloat(args, 1);
    if (sequence == nullptr) return;
    sequence->m_playbackSpeed = speed > 0.0f ? speed : 0.0f;
    sequence->MarkChanged();
}

QK_BUILTIN(F_sequence_loopmode) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 2, "sequence_loopmode")) return;
    CSequence* sequence = SequenceFromArgument(args, 0);
    const int32_t mode = QKGetInt32(args, 1);
    if (sequence == nullptr) return;
    sequence->m_playbackMode = mode;
    sequence->MarkChanged();
}

QK_BUILTIN(F_sequence_name) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 2, "sequence_name")) return;
    CSequence* sequence = SequenceFromArgument(args, 0);
    const char* name = QKGetString(args, 1);
    if (sequence == nullptr) return;
    sequence->m_name = name != nullptr ? name : "";
    sequence->m_hasName = name != nullptr;
    sequence->MarkChanged();
}

QK_BUILTIN(F_sequence_get_tracks) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_get_tracks")) return;
    if (const CSequence* sequence = SequenceFromArgument(args, 0)) ReturnTrackIds(result, sequence->m_tracks);
}

QK_BUILTIN(F_sequence_get_objects) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_get_objects")) return;
    const CSequence* sequence = SequenceFromArgument(args, 0);
    if (sequence == nullptr) return;
    const std::vector<int32_t> objects = Sequence_GetObjectIndices(sequence);
    const std::vector<double> values(objects.begin(), objects.end());
    Array_CreateOfReals(result, static_cast<int32_t>(values.size()), values.data());
}

QK_BUILTIN(F_sequence_track_get_name) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_track_get_name")) return;
    if (const CSequenceBaseTrack* track = TrackFromArgument(args, 0)) RValue_SetString(result, track->m_name.c_str());
}

QK_BUILTIN(F_sequence_track_get_type) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_track_get_type")) return;
    if (const CSequenceBaseTrack* track = TrackFromArgument(args, 0)) Builtin_ReturnReal(result, track->m_type);
}

QK_BUILTIN(F_sequence_track_get_numkeyframes) {
    RValue_SetReal(result, 0.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_track_get_numkeyframes")) return;
    if (CSequenceBaseTrack* track = TrackFromArgument(args, 0)) Builtin_ReturnReal(result, track->KeyframeCount());
}

QK_BUILTIN(F_sequence_track_get_tracks) {
    RValue_SetReal(result, 0.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_track_get_tracks")) return;
    if (const CSequenceBaseTrack* track = TrackFromArgument(args, 0)) ReturnTrackIds(result, track->m_children);
}

QK_BUILTIN(F_sequence_track_get_animcurves) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 1, "sequence_track_get_animcurves")) return;
    const CSequenceBaseTrack* track = TrackFromArgument(args, 0);
    if (track == nullptr) return;
    std::vector<double> ids;
    for (const CAnimCurve* curve : track->m_ownedCurves) ids.push_back(curve->m_index);
    Array_CreateOfReals(result, static_cast<int32_t>(ids.size()), ids.data());
}

namespace {

// The entries after "key", "length", "stretch" and "disabled" for the first key of a
// keyframe; false for a track type without them.
bool KeyframeMapEntries(int32_t type, const CTrackKeyBase* key,
                        std::vector<DSMapPair>& pairs) {
    switch (type) {
        case TRACK_TYPE_GRAPHIC:
            pairs.push_back({"sprite_index", static_cast<double>(static_cast<const CGraphicTrackKey*>(key)->m_spriteIndex), nullptr});
            return true;
        case TRACK_TYPE_AUDIO: {
            const auto* audio = static_cast<const CAudioTrackKey*>(key);
            pairs.push_back({"sound_index", static_cast<double>(audio->m_soundIndex), nullptr});
            pairs.push_back({"emitter_index", static_cast<double>(audio->m_emitterIndex), nullptr});
            pairs.push_back({"mode", static_cast<double>(audio->m_playbackMode), nullptr});
            return true;
        }
        case TRACK_TYPE_REAL: {
            const auto* real = static_cast<const CRealTrackKey*>(key);
            int32_t curveIndex = -1;
            if (real->m_embeddedCurve != nullptr) {
                curveIndex = real->m_embeddedCurve->m_index;
            } else if (const CAnimCurve* curve = AnimCurve_Get(real->m_curveIndex)) {
                curveIndex = curve->m_index;
            }
            pairs.push_back({"value", static_cast<double>(real->m_value), nullptr});
            pairs.push_back({"curve_index", static_cast<double>(curveIndex), nullptr});
            return true;
        }
        case TRACK_TYPE_COLOUR:
            pairs.push_back({"value", static_cast<double>(static_cast<const CColorTrackKey*>(key)->m_colour), nullptr});
            return true;
        case TRACK_TYPE_BOOL:
            pairs.push_back({"value", static_cast<const CBoolTrackKey*>(key)->m_value ? 1.0 : 0.0, nullptr});
            return true;
        case TRACK_TYPE_STRING:
            pairs.push_back({"value", 0.0, static_cast<const CStringTrackKey*>(key)->m_value.c_str()});
            return true;
        case TRACK_TYPE_SEQUENCE:
            pairs.push_back({"sequence_index", static_cast<double>(static_cast<const CSequenceTrackKey*>(key)->m_sequence), nullptr});
            return true;
        case TRACK_TYPE_INSTANCE:
            pairs.push_back({"object_index", static_cast<double>(static_cast<const CInstanceTrackKey*>(key)->m_objectIndex), nullptr});
            return true;
        default:
            return false;
    }
}

}  // namespace

QK_BUILTIN(F_sequence_track_get_keyframe) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 2, "sequence_track_get_keyframe")) return;
    CSequenceBaseTrack* track = TrackFromArgument(args, 0);
    const int32_t index = QKGetInt32(args, 1);
    if (track == nullptr || index < 0 || index >= track->KeyframeCount()) return;
    CSequenceBaseTrack* owner = track->LinkTarget();
    const CKeyframeBase* keyframe = owner->OwnStore()->KeyframeAt(index);
    if (keyframe == nullptr) return;
    std::vector<DSMapPair> pairs = {
        {"key", keyframe->m_frame, nullptr},
        {"length", keyframe->m_length, nullptr},
        {"stretch", keyframe->m_stretch ? 1.0 : 0.0, nullptr},
        {"disabled", keyframe->m_disabled ? 1.0 : 0.0, nullptr},
    };
    const CTrackKeyBase* key = keyframe->FirstKey();
    if (key == nullptr || !KeyframeMapEntries(owner->m_type, key, pairs)) return;
    Builtin_ReturnReal(result, DS_MapCreateFromPairs(static_cast<int32_t>(pairs.size()), pairs.data()));
}

QK_BUILTIN(F_sequence_destroy) {
    RValue_SetReal(result, -1.0);
    if (argc != 1) {
        Code_Error("sequence_destroy() - requires a sequence ID or object");
        return;
    }
    CSequence* sequence = SequenceFromArgument(args, 0);
    if (sequence == nullptr) {
        Code_Error("sequence_destroy() - specified sequence not valid");
        return;
    }
    if (sequence->m_loadedFromFile) {
        Code_Error("sequence_destroy() - can't delete a sequence created in the IDE");
        return;
    }
    SequenceManager::FreeSequence(sequence);
}

QK_BUILTIN(F_sequence_exists) {
    RValue_SetReal(result, 0.0);
    if (argc != 1) {
        Code_Error("sequence_exists() - requires a sequence ID or struct");
        return;
    }
    if (RValue_KindOf(&args[0]) == KIND_OBJECT) return;
    Builtin_ReturnReal(result, Sequence_Exists(QKGetInt32(args, 0)) ? 1.0 : 0.0);
}

QK_BUILTIN(F_animcurve_destroy) {
    RValue_SetReal(result, -1.0);
    if (argc != 1) {
        Code_Error("animcurve_destroy() - requires a curve ID or object");
        return;
    }
    CAnimCurve* curve = RValue_KindOf(&args[0]) == KIND_OBJECT ? nullptr : AnimCurve_Get(QKGetInt32(args, 0));
    if (curve == nullptr) {
        Code_Error("animcurve_destroy() - specified curve not valid");
        return;
    }
    if (curve->m_loaded) {
        Code_Error("animcurve_destroy() - can't delete a curve created in the IDE");
        return;
    }
    AnimCurve_Free(curve);
}

QK_BUILTIN(F_animcurve_exists) {
    RValue_SetReal(result, 0.0);
    if (argc != 1) {
        Code_Error("animcurve_exists() - requires an animcurve ID or struct");
        return;
    }
    if (RValue_KindOf(&args[0]) == KIND_OBJECT) return;
    Builtin_ReturnReal(result, AnimCurve_Exists(QKGetInt32(args, 0)) ? 1.0 : 0.0);
}

QK_BUILTIN(F_animcurve_get_channel_index) {
    RValue_SetReal(result, -1.0);
    if (!SequenceBuiltinCount(argc, 2, "animcurve_get_channel_index")) return;
    const CAnimCurve* curve = RValue_KindOf(&args[0]) == KIND_OBJECT ? nullptr : AnimCurve_Get(QKGetInt32(args, 0));
    if (curve == nullptr) {
        Code_Error("animcurve_get_channel_index() - specified curve not valid");
        return;
    }
    if (RValue_KindOf(&args[1]) != KIND_STRING) {
        Code_Error("animcurve_get_channel_index() - channel name must be a string");
        return;
    }
    const std::string name = QKGetString(args, 1);
    for (size_t i = 0; i < curve->m_channels.size(); ++i) {
        if (curve->m_channels[i]->m_hasName && curve->m_channels[i]->m_name == name) {
            Builtin_ReturnReal(result, static_cast<double>(i));
            return;
        }
    }
}
