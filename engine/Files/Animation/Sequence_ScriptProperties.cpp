// Accessors of the script views of sequences, tracks, keyframes and keys.
#include "Files/Animation/Sequence_ScriptProperties.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/Sequence_ScriptPropertyHelpers.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_InstanceEngine.h"

// ---- Keyframe lists ----

void SequenceProperty_GetKeyframes(RValue* result, int32_t argc, RValue* args, const IKeyframeStore* store) {
    if (store == nullptr) return Builtin_ReturnReal(result, -1.0);
    const int32_t count = store->GetKeyframeCount();
    const int32_t index = SequenceProperty_Index(argc, args, 0);
    if (index == ARRAY_NO_INDEX) {
        std::vector<CKeyframeBase*> keyframes;
        for (int32_t i = 0; i < count; ++i) keyframes.push_back(store->KeyframeAt(i));
        return SequenceProperty_ReturnViews(result, keyframes, [](CKeyframeBase* keyframe) { return keyframe; });
    }
    if (index < 0 || index >= count) {
        Code_Error("trying to access index %d from an array with %d elements", index, count);
        return;
    }
    SequenceView_Return(result, store->KeyframeAt(index));
}

// Replaces a store's keyframes by an array of keyframe views, in the array's order. Entries
// must be keyframes of the store's key kind, either in the store already or made by game code
// and not yet attached.
void SequenceProperty_SetKeyframes(int32_t argc, RValue* args, IKeyframeStore* store, const char* missingStoreText) {
    if (SequenceProperty_Index(argc, args, 1) != ARRAY_NO_INDEX) {
        Code_Error("Can't currently set an individual element of the keyframes property");
        return;
    }
    if (RValue_KindOf(&args[0]) != KIND_ARRAY || args[0].array == nullptr) return;
    if (store == nullptr) {
        Code_Error("%s", missingStoreText);
        return;
    }
    int32_t count = 0;
    const RValue* items = SequenceProperty_ArrayItems(&args[0], count);
    std::vector<CKeyframeBase*> wanted;
    for (int32_t i = 0; i < count; ++i) {
        auto* keyframe = items == nullptr ? nullptr : SequenceView_As<CKeyframeBase>(&items[i], SEQUENCE_KIND_KEYFRAME);
        bool usable = keyframe != nullptr && store->Accepts(keyframe) &&
                      std::find(wanted.begin(), wanted.end(), keyframe) == wanted.end();
        if (usable) {
            bool inStore = false;
            for (int32_t k = 0; k < store->GetKeyframeCount(); ++k) inStore |= store->KeyframeAt(k) == keyframe;
            usable = inStore || (keyframe->m_view != nullptr && keyframe->m_view->m_orphan.get() == keyframe);
        }
        if (!usable) {
            Code_Error("Invalid value found in keyframe array passed to keyframes property");
            return;
        }
        wanted.push_back(keyframe);
    }
    std::vector<std::unique_ptr<CKeyframeBase>> rebuilt;
    for (CKeyframeBase* keyframe : wanted) {
        std::unique_ptr<CKeyframeBase> taken = store->TakeKeyframe(keyframe);
        if (!taken) {
            taken.reset(static_cast<CKeyframeBase*>(SequenceView_Release(keyframe).release()));
        }
        rebuilt.push_back(std::move(taken));
    }
    store->ReplaceKeyframes(std::move(rebuilt));
}

namespace {

// ---- Generic field accessors ----

template <typename T, float T::*Field>
QK_BUILTIN(SeqProp_GetFloat) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    T* target = SequenceProperty_Self<T>(self);
    Builtin_ReturnReal(result, target == nullptr ? -1.0 : static_cast<double>(target->*Field));
}
template <typename T, float T::*Field>
QK_BUILTIN(SeqProp_SetFloat) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    T* target = SequenceProperty_Self<T>(self);
    if (target == nullptr) return;
    target->*Field = static_cast<float>(RValue_ToReal(&args[0]));
    target->MarkChanged();
}
template <typename T, int32_t T::*Field>
QK_BUILTIN(SeqProp_GetInt) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    T* target = SequenceProperty_Self<T>(self);
    Builtin_ReturnReal(result, target == nullptr ? -1.0 : static_cast<double>(target->*Field));
}
template <typename T, int32_t T::*Field>
QK_BUILTIN(SeqProp_SetInt) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    T* target = SequenceProperty_Self<T>(self);
    if (target == nullptr) return;
    target->*Field = RValue_ToInt32(&args[0]);
    target->MarkChanged();
}
template <typename T, bool T::*Field>
QK_BUILTIN(SeqProp_GetBool) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    T* target = SequenceProperty_Self<T>(self);
    Builtin_ReturnReal(result, target == nullptr ? -1.0 : (target->*Field ? 1.0 : 0.0));
}
template <typename T, bool T::*Field>
QK_BUILTIN(SeqProp_SetBool) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    T* target = SequenceProperty_Self<T>(self);
    if (target == nullptr) return;
    target->*Field = RValue_ToBool(&args[0]);
    target->MarkChanged();
}

// An int setter that keeps values inside [0, highest] and reports others on the console.
template <typename T, int32_t T::*Field, int32_t Highest>
void SeqProp_SetRangedInt(CInstance* self, int32_t argc, RValue* args, const char* message) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    T* target = SequenceProperty_Self<T>(self);
    if (target == nullptr) return;
    const int32_t value = RValue_ToInt32(&args[0]);
    if (value < 0 || value > Highest) {
        Console_Debug().Output(message, RValue_ToReal(&args[0]));
        return;
    }
    target->*Field = value;
    target->MarkChanged();
}

// ---- Sequence ----

QK_BUILTIN(SeqProp_GetSequenceName) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CSequence* sequence = SequenceProperty_Self<CSequence>(self);
    if (sequence == nullptr) return Builtin_ReturnReal(result, -1.0);
    RValue_SetString(result, sequence->m_name.c_str());
}
QK_BUILTIN(SeqProp_SetSequenceName) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequence* sequence = SequenceProperty_Self<CSequence>(self);
    if (sequence == nullptr) return;
    sequence->m_name = RValue_GetCStringOrEmpty(&args[0]);
    sequence->m_hasName = true;
}
QK_BUILTIN(SeqProp_SetLoopMode) {
    SeqProp_SetRangedInt<CSequence, &CSequence::m_playbackMode, 2>(
        self, argc, args, "Trying to set loopmode property of sequence to out-of-bounds value %f\n");
}
QK_BUILTIN(SeqProp_SetPlaybackSpeedType) {
    SeqProp_SetRangedInt<CSequence, &CSequence::m_playbackSpeedType, 1>(
        self, argc, args, "Trying to set playbackSpeedType property of sequence to out-of-bounds value %f\n");
}
// Length and volume never go below 0.
template <float CSequence::*Field>
QK_BUILTIN(SeqProp_SetSequenceNonNegative) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequence* sequence = SequenceProperty_Self<CSequence>(self);
    if (sequence == nullptr) return;
    const float value = static_cast<float>(RValue_ToReal(&args[0]));
    sequence->*Field = value > 0.0f ? value : 0.0f;
    sequence->MarkChanged();
}

// ---- Track lists ----

using SeqTrackList = std::vector<std::unique_ptr<CSequenceBaseTrack>>;

CSequenceBaseTrack* SeqProp_TrackOf(const std::unique_ptr<CSequenceBaseTrack>& track) { return track.get(); }

void SeqProp_GetTrackList(RValue* result, int32_t argc, RValue* args, const SeqTrackList& tracks) {
    const int32_t index = SequenceProperty_Index(argc, args, 0);
    if (index == ARRAY_NO_INDEX) return SequenceProperty_ReturnViews(result, tracks, SeqProp_TrackOf);
    if (index < 0 || index >= static_cast<int32_t>(tracks.size())) {
        Code_Error("trying to access index %d from an array with %d elements", index,
                   static_cast<int32_t>(tracks.size()));
        return;
    }
    SequenceView_Return(result, tracks[static_cast<size_t>(index)].get());
}

// Takes a track for a new list: from the old list, or from the view that owns it.
std::unique_ptr<CSequenceBaseTrack> SeqProp_TakeTrack(SeqTrackList& oldList, CSequenceBaseTrack* track) {
    for (auto& entry : oldList) {
        if (entry.get() == track) return std::move(entry);
    }
    std::unique_ptr<CSequenceBaseClass> released = SequenceView_Release(track);
    return std::unique_ptr<CSequenceBaseTrack>(static_cast<CSequenceBaseTrack*>(released.release()));
}

// Rebuilds a track list from an array of track views. A track held elsewhere in the engine
// cannot be in two lists, so it is refused like a value of the wrong kind.
void SeqProp_SetTrackList(int32_t argc, RValue* args, SeqTrackList& tracks, CSequenceBaseTrack* parent,
                          bool reversed) {
    if (SequenceProperty_Index(argc, args, 1) != ARRAY_NO_INDEX) {
        Code_Error("Can't currently set an individual element of the tracks property");
        return;
    }
    int32_t count = 0;
    const RValue* items = SequenceProperty_ArrayItems(&args[0], count);
    if (RValue_KindOf(&args[0]) != KIND_ARRAY || args[0].array == nullptr) return;
    if (count > 0 && items == nullptr) {
        Code_Error("Invalid array passed to tracks property");
        return;
    }
    std::vector<CSequenceBaseTrack*> wanted;
    for (int32_t i = 0; i < count; ++i) {
        auto* track = SequenceView_As<CSequenceBaseTrack>(&items[i], SEQUENCE_KIND_TRACK);
        const bool inList = std::any_of(tracks.begin(), tracks.end(), [&](const auto& t) { return t.get() == track; });
        const bool free = track != nullptr && track->m_view != nullptr && track->m_view->m_orphan.get() == track;
        if (track == nullptr || track == parent || (!inList && !free) ||
            std::find(wanted.begin(), wanted.end(), track) != wanted.end()) {
            Code_Error("Entry %d in array passed to tracks property is not a track", i);
            return;
        }
        wanted.push_back(track);
    }
    SeqTrackList rebuilt;
    for (CSequenceBaseTrack* track : wanted) {
        std::unique_ptr<CSequenceBaseTrack> taken = SeqProp_TakeTrack(tracks, track);
        taken->m_parent = parent;
        if (reversed) {
            rebuilt.insert(rebuilt.begin(), std::move(taken));
        } else {
            rebuilt.push_back(std::move(taken));
        }
    }
    tracks = std::move(rebuilt);  // tracks left out are freed with the old list
}

QK_BUILTIN(SeqProp_GetSequenceTracks) {
    const CSequence* sequence = SequenceProperty_Self<CSequence>(self);
    if (sequence == nullptr) return Builtin_ReturnReal(result, -1.0);
    SeqProp_GetTrackList(result, argc, args, sequence->m_tracks);
}
QK_BUILTIN(SeqProp_SetSequenceTracks) {
    CSequence* sequence = SequenceProperty_Self<CSequence>(self);
    if (sequence == nullptr) return;
    SeqProp_SetTrackList(argc, args, sequence->m_tracks, nullptr, true);
    sequence->MarkChanged();
}

QK_BUILTIN(SeqProp_GetMessageKeyframes) {
    CSequence* sequence = SequenceProperty_Self<CSequence>(self);
    SequenceProperty_GetKeyframes(result, argc, args, sequence == nullptr ? nullptr : &sequence->m_messageEvents);
}
QK_BUILTIN(SeqProp_SetMessageKeyframes) {
    CSequence* sequence = SequenceProperty_Self<CSequence>(self);
    if (sequence == nullptr) return;
    SequenceProperty_SetKeyframes(argc, args, &sequence->m_messageEvents, "Sequence data is corrupted");
}
QK_BUILTIN(SeqProp_GetMomentKeyframes) {
    CSequence* sequence = SequenceProperty_Self<CSequence>(self);
    SequenceProperty_GetKeyframes(result, argc, args, sequence == nullptr ? nullptr : &sequence->m_moments);
}
QK_BUILTIN(SeqProp_SetMomentKeyframes) {
    CSequence* sequence = SequenceProperty_Self<CSequence>(self);
    if (sequence == nullptr) return;
    SequenceProperty_SetKeyframes(argc, args, &sequence->m_moments, "Sequence data is corrupted");
}

const QKAccessorEntry kSequenceViewAccessors[] = {
    {"name", SeqProp_GetSequenceName, SeqProp_SetSequenceName},
    {"loopmode", SeqProp_GetInt<CSequence, &CSequence::m_playbackMode>, SeqProp_SetLoopMode},
    {"playbackSpeed", SeqProp_GetFloat<CSequence, &CSequence::m_playbackSpeed>,
     SeqProp_SetFloat<CSequence, &CSequence::m_playbackSpeed>},
    {"playbackSpeedType", SeqProp_GetInt<CSequence, &CSequence::m_playbackSpeedType>, SeqProp_SetPlaybackSpeedType},
    {"length", SeqProp_GetFloat<CSequence, &CSequence::m_length>, SeqProp_SetSequenceNonNegative<&CSequence::m_length>},
    {"xorigin", SeqProp_GetFloat<CSequence, &CSequence::m_xOrigin>, SeqProp_SetFloat<CSequence, &CSequence::m_xOrigin>},
    {"yorigin", SeqProp_GetFloat<CSequence, &CSequence::m_yOrigin>, SeqProp_SetFloat<CSequence, &CSequence::m_yOrigin>},
    {"volume", SeqProp_GetFloat<CSequence, &CSequence::m_volume>, SeqProp_SetSequenceNonNegative<&CSequence::m_volume>},
    {"messageEventKeyframes", SeqProp_GetMessageKeyframes, SeqProp_SetMessageKeyframes},
    {"momentKeyframes", SeqProp_GetMomentKeyframes, SeqProp_SetMomentKeyframes},
    {"tracks", SeqProp_GetSequenceTracks, SeqProp_SetSequenceTracks},
};

// ---- Tracks ----

QK_BUILTIN(SeqProp_GetTrackName) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    if (track == nullptr) return Builtin_ReturnReal(result, -1.0);
    RValue_SetString(result, track->m_name.c_str());
}
QK_BUILTIN(SeqProp_SetTrackName) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    if (track == nullptr) return;
    track->SetName(RValue_GetCStringOrEmpty(&args[0]));
    track->MarkChanged();
}
QK_BUILTIN(SeqProp_GetSubTracks) {
    const CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    if (track == nullptr) return Builtin_ReturnReal(result, -1.0);
    SeqProp_GetTrackList(result, argc, args, track->m_children);
}
QK_BUILTIN(SeqProp_SetSubTracks) {
    CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    if (track == nullptr) return;
    SeqProp_SetTrackList(argc, args, track->m_children, track, false);
    track->MarkChanged();
}
// "visible" and "enabled" are the absence of a tag.
template <int32_t Tag>
QK_BUILTIN(SeqProp_GetTagAbsent) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    if (track == nullptr) return Builtin_ReturnReal(result, -1.0);
    Builtin_ReturnReal(result, track->HasTag(Tag) ? 0.0 : 1.0);
}
template <int32_t Tag>
QK_BUILTIN(SeqProp_SetTagAbsent) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    if (track == nullptr) return;
    if (RValue_ToBool(&args[0])) {
        track->m_tags.erase(Tag);
    } else {
        track->m_tags[Tag] = 1;
    }
    track->MarkChanged();
}
QK_BUILTIN(SeqProp_GetLinked) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    if (track == nullptr) return Builtin_ReturnReal(result, -1.0);
    Builtin_ReturnReal(result, track->HasTag(TRACK_TAG_LINK) ? 1.0 : 0.0);
}
QK_BUILTIN(SeqProp_GetLinkedTrack) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    SequenceView_Return(result, track == nullptr ? nullptr : track->LinkedTrack());
}
QK_BUILTIN(SeqProp_GetTrackKeyframes) {
    CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    SequenceProperty_GetKeyframes(result, argc, args, track == nullptr ? nullptr : track->Store());
}
QK_BUILTIN(SeqProp_SetTrackKeyframes) {
    CSequenceBaseTrack* track = SequenceProperty_Self<CSequenceBaseTrack>(self);
    if (track == nullptr) return;
    SequenceProperty_SetKeyframes(argc, args, track->Store(), "Track data is corrupted");
    track->MarkChanged();
}
QK_BUILTIN(SeqProp_SetInterpolation) {
    SeqProp_SetRangedInt<CSequenceParameterTrack, &CSequenceParameterTrack::m_interpolation, 1>(
        self, argc, args, "Trying to set interpolation property of track to out-of-bounds value %f\n");
}

#define SEQPROP_TRACK_ROWS                                                                                    \
    {"type", SeqProp_GetInt<CSequenceBaseTrack, &CSequenceBaseTrack::m_type>, nullptr},                      \
        {"name", SeqProp_GetTrackName, SeqProp_SetTrackName},                                                 \
        {"subType", SeqProp_GetInt<CSequenceBaseTrack, &CSequenceBaseTrack::m_parameter>, nullptr},          \
        {"traits", SeqProp_GetInt<CSequenceBaseTrack, &CSequenceBaseTrack::m_traits>,                        \
         SeqProp_SetInt<CSequenceBaseTrack, &CSequenceBaseTrack::m_traits>},                                 \
        {"tracks", SeqProp_GetSubTracks, SeqProp_SetSubTracks},                                               \
        {"visible", SeqProp_GetTagAbsent<TRACK_TAG_INVISIBLE>, SeqProp_SetTagAbsent<TRACK_TAG_INVISIBLE>},    \
        {"enabled", SeqProp_GetTagAbsent<TRACK_TAG_DISABLE>, SeqProp_SetTagAbsent<TRACK_TAG_DISABLE>},        \
        {"linked", SeqProp_GetLinked, nullptr}, {"linkedTrack", SeqProp_GetLinkedTrack, nullptr},             \
        {"keyframes", SeqProp_GetTrackKeyframes, SeqProp_SetTrackKeyframes}

const QKAccessorEntry kSequenceTrackViewAccessors[] = {SEQPROP_TRACK_ROWS};
const QKAccessorEntry kSequenceClipMaskTrackViewAccessors[] = {
    SEQPROP_TRACK_ROWS,
    {"mask", SequenceClipMask_GetMask, SequenceClipMask_SetMask},
    {"subject", SequenceClipMask_GetSubject, SequenceClipMask_SetSubject},
};
const QKAccessorEntry kSequenceParameterTrackViewAccessors[] = {
    SEQPROP_TRACK_ROWS,
    {"interpolation", SeqProp_GetInt<CSequenceParameterTrack, &CSequenceParameterTrack::m_interpolation>,
     SeqProp_SetInterpolation},
};
#undef SEQPROP_TRACK_ROWS

// ---- Keyframes ----

QK_BUILTIN(SeqProp_GetChannels) {
    const CKeyframeBase* keyframe = SequenceProperty_Self<CKeyframeBase>(self);
    if (keyframe == nullptr) return Builtin_ReturnReal(result, -1.0);
    std::vector<CTrackKeyBase*> keys;
    keyframe->VisitKeys([](CTrackKeyBase* key, void* list) { static_cast<std::vector<CTrackKeyBase*>*>(list)->push_back(key); },
                        &keys);
    const int32_t index = SequenceProperty_Index(argc, args, 0);
    if (index == ARRAY_NO_INDEX) {
        return SequenceProperty_ReturnViews(result, keys, [](CTrackKeyBase* key) { return key; });
    }
    if (index < 0 || index >= static_cast<int32_t>(keys.size())) {
        Code_Error("trying to access index %d from an array with %d elements", index, static_cast<int32_t>(keys.size()));
        return;
    }
    SequenceView_Return(result, keys[static_cast<size_t>(index)]);
}

// Rebuilds the channel map from an array of keys, each either in this keyframe already or made
// by game code and not yet attached.
QK_BUILTIN(SeqProp_SetChannels) {
    if (SequenceProperty_Index(argc, args, 1) != ARRAY_NO_INDEX) {
        Code_Error("Can't currently set an individual element of the channels property");
        return;
    }
    CKeyframeBase* keyframe = SequenceProperty_Self<CKeyframeBase>(self);
    if (keyframe == nullptr || RValue_KindOf(&args[0]) != KIND_ARRAY || args[0].array == nullptr) return;
    int32_t count = 0;
    const RValue* items = SequenceProperty_ArrayItems(&args[0], count);
    if (count > 0 && items == nullptr) {
        Code_Error("Invalid array passed to channels property");
        return;
    }
    std::vector<CTrackKeyBase*> current;
    keyframe->VisitKeys([](CTrackKeyBase* key, void* list) { static_cast<std::vector<CTrackKeyBase*>*>(list)->push_back(key); },
                        &current);
    std::vector<CTrackKeyBase*> wanted;
    for (int32_t i = 0; i < count; ++i) {
        auto* key = SequenceView_As<CTrackKeyBase>(&items[i], SEQUENCE_KIND_KEY);
        const bool held = key != nullptr && std::find(current.begin(), current.end(), key) != current.end();
        const bool free = key != nullptr && key->m_view != nullptr && key->m_view->m_orphan.get() == key;
        if (key == nullptr || !keyframe->AcceptsKey(key) || (!held && !free) ||
            std::find(wanted.begin(), wanted.end(), key) != wanted.end()) {
            Code_Error("Entry %d in array passed to channels property is not an keyframe channel", i);
            return;
        }
        wanted.push_back(key);
    }
    std::vector<std::unique_ptr<CTrackKeyBase>> keys;
    for (CTrackKeyBase* key : wanted) {
        std::unique_ptr<CTrackKeyBase> taken = keyframe->TakeKey(key);
        if (!taken) taken.reset(static_cast<CTrackKeyBase*>(SequenceView_Release(key).release()));
        keys.push_back(std::move(taken));
    }
    keyframe->ReplaceKeys(std::move(keys));  // keys left out are freed with the old map
}

const QKAccessorEntry kSequenceKeyframeViewAccessors[] = {
    {"frame", SeqProp_GetFloat<CKeyframeBase, &CKeyframeBase::m_frame>, SeqProp_SetFloat<CKeyframeBase, &CKeyframeBase::m_frame>},
    {"length", SeqProp_GetFloat<CKeyframeBase, &CKeyframeBase::m_length>, SeqProp_SetFloat<CKeyframeBase, &CKeyframeBase::m_length>},
    {"stretch", SeqProp_GetBool<CKeyframeBase, &CKeyframeBase::m_stretch>, SeqProp_SetBool<CKeyframeBase, &CKeyframeBase::m_stretch>},
    {"disabled", SeqProp_GetBool<CKeyframeBase, &CKeyframeBase::m_disabled>,
     SeqProp_SetBool<CKeyframeBase, &CKeyframeBase::m_disabled>},
    {"channels", SeqProp_GetChannels, SeqProp_SetChannels},
};

// ---- Keys ----

// The key behind self as its own class (null when freed).
template <typename K>
K* SeqProp_Key(CInstance* self) {
    return dynamic_cast<K*>(SequenceProperty_Self<CTrackKeyBase>(self));
}

template <typename K, typename F, F K::*Field>
QK_BUILTIN(SeqProp_GetKeyField) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const K* key = SeqProp_Key<K>(self);
    if (key == nullptr) return Builtin_ReturnReal(result, -1.0);
    if constexpr (std::is_same_v<F, bool>) {
        Builtin_ReturnReal(result, key->*Field ? 1.0 : 0.0);
    } else {
        Builtin_ReturnReal(result, static_cast<double>(key->*Field));
    }
}
template <typename K, typename F, F K::*Field>
QK_BUILTIN(SeqProp_SetKeyField) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    K* key = SeqProp_Key<K>(self);
    if (key == nullptr) return;
    if constexpr (std::is_same_v<F, bool>) {
        key->*Field = RValue_ToBool(&args[0]);
    } else if constexpr (std::is_same_v<F, float>) {
        key->*Field = static_cast<float>(RValue_ToReal(&args[0]));
    } else {
        key->*Field = RValue_ToInt32(&args[0]);
    }
    key->MarkChanged();
}
#define SEQPROP_KEY_INT(K, Name, Field) \
    {Name, SeqProp_GetKeyField<K, int32_t, &K::Field>, SeqProp_SetKeyField<K, int32_t, &K::Field>}
#define SEQPROP_CHANNEL_ROW SEQPROP_KEY_INT(CTrackKeyBase, "channel", m_channel)

QK_BUILTIN(SeqProp_SetRealKeyValue) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CRealTrackKey* key = SeqProp_Key<CRealTrackKey>(self);
    if (key == nullptr) return;
    key->m_value = static_cast<float>(RValue_ToReal(&args[0]));
    key->ClearCurve();
    key->MarkChanged();
}

QK_BUILTIN(SeqProp_GetStringKeyValue) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CStringTrackKey* key = SeqProp_Key<CStringTrackKey>(self);
    if (key == nullptr) return Builtin_ReturnReal(result, -1.0);
    RValue_SetString(result, key->m_value.c_str());
}
QK_BUILTIN(SeqProp_SetStringKeyValue) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CStringTrackKey* key = SeqProp_Key<CStringTrackKey>(self);
    if (key == nullptr) return;
    key->m_value = RValue_GetCStringOrEmpty(&args[0]);
    key->m_hasValue = true;
    key->MarkChanged();
}

// Colour words hold alpha in the top byte, then blue, green and red; scripts see
// [alpha, red, green, blue] as 0..1.
constexpr int32_t kSeqPropColourShift[4] = {24, 0, 8, 16};

QK_BUILTIN(SeqProp_GetKeyColour) {
    const CColorTrackKey* key = SeqProp_Key<CColorTrackKey>(self);
    if (key == nullptr) return Builtin_ReturnReal(result, -1.0);
    const int32_t index = SequenceProperty_Index(argc, args, 0);
    if (index == ARRAY_NO_INDEX) {
        double channels[4];
        for (int32_t i = 0; i < 4; ++i) channels[i] = ((key->m_colour >> kSeqPropColourShift[i]) & 0xFFu) / 255.0;
        Array_CreateOfReals(result, 4, channels);
        return;
    }
    if (index < 0 || index > 3) {
        Code_Error("trying to access index %d from an array with 4 elements", index);
        return;
    }
    Builtin_ReturnReal(result, ((key->m_colour >> kSeqPropColourShift[index]) & 0xFFu) / 255.0);
}
QK_BUILTIN(SeqProp_SetKeyColour) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CColorTrackKey* key = SeqProp_Key<CColorTrackKey>(self);
    if (key == nullptr) return;
    if (RValue_KindOf(&args[0]) == KIND_ARRAY) {
        const RefDynamicArrayOfRValue* channels = args[0].array;
        if (channels == nullptr || channels->length != 4 || channels->items == nullptr) {
            Code_Error("Invalid array passed to color property");
            return;
        }
        uint32_t colour = 0;
        for (int32_t i = 0; i < 4; ++i) {
            const uint32_t byte = Sequence_FloatLowBits(RValue_ToReal(&channels->items[i]) * 255.0) & 0xFFu;
            colour |= byte << kSeqPropColourShift[i];
        }
        key->m_colour = colour;
    } else {
        key->m_colour = static_cast<uint32_t>(RValue_ToInt32(&args[0]));
    }
    key->ClearCurve();
    key->MarkChanged();
}

QK_BUILTIN(SeqProp_GetKeyCurve) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CCurveKeyBase* key = SeqProp_Key<CCurveKeyBase>(self);
    SequenceView_Return(result, key == nullptr ? nullptr : key->Curve());
}
// A curve of the table is referred to by index. A curve outside the table belongs to another
// key or track, and two owners would free it twice, so only a table curve or index is taken.
QK_BUILTIN(SeqProp_SetKeyCurve) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CCurveKeyBase* key = SeqProp_Key<CCurveKeyBase>(self);
    if (key == nullptr) return;
    const bool isObject = RValue_KindOf(&args[0]) == KIND_OBJECT;
    const CAnimCurve* curve = isObject ? SequenceView_As<CAnimCurve>(&args[0], SEQUENCE_KIND_CURVE)
                                       : AnimCurve_Get(RValue_ToInt32(&args[0]));
    if (curve == nullptr || !AnimCurve_IsInTable(curve)) {
        Code_Error("Invalid curve passed to curve property of keyframe channel");
        return;
    }
    // Real keys drop an embedded curve; colour keys keep it, and it still wins when baking.
    if (isObject || dynamic_cast<CRealTrackKey*>(key) != nullptr) {
        delete key->m_embeddedCurve;
        key->m_embeddedCurve = nullptr;
    }
    key->m_curveIndex = curve->m_index;
    key->MarkChanged();
}

QK_BUILTIN(SeqProp_GetKeySequence) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CSequenceTrackKey* key = SeqProp_Key<CSequenceTrackKey>(self);
    SequenceView_Return(result, key == nullptr ? nullptr : SequenceManager::GetSequence(key->m_sequence));
}
QK_BUILTIN(SeqProp_SetKeySequence) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequenceTrackKey* key = SeqProp_Key<CSequenceTrackKey>(self);
    if (key == nullptr) return;
    const CSequence* sequence = RValue_KindOf(&args[0]) == KIND_OBJECT
                                    ? SequenceView_As<CSequence>(&args[0], SEQUENCE_KIND_SEQUENCE)
                                    : SequenceManager::GetSequence(RValue_ToInt32(&args[0]));
    if (sequence == nullptr || !SequenceManager::ContainsSequence(sequence)) {
        Code_Error("Invalid sequence passed to sequence property of keyframe channel");
        return;
    }
    key->m_sequence = sequence->m_index;
    key->MarkChanged();
}

QK_BUILTIN(SeqProp_GetKeyEvents) {
    const CMessageEventKey* key = SeqProp_Key<CMessageEventKey>(self);
    if (key == nullptr) return Builtin_ReturnReal(result, -1.0);
    const int32_t count = static_cast<int32_t>(key->m_messages.size());
    const int32_t index = SequenceProperty_Index(argc, args, 0);
    if (index == ARRAY_NO_INDEX) {
        RefDynamicArrayOfRValue* array = Array_New();
        Array_ClaimOwner(array);
        Array_Resize(array, count);
        for (int32_t i = 0; i < count; ++i) RValue_SetString(Array_ElementAt(array, i), key->m_messages[static_cast<size_t>(i)].c_str());
        RValue_Free(result);
        result->array = array;
        result->flags = 0;
        result->kind = KIND_ARRAY;
        return;
    }
    if (index < 0 || index >= count) {
        Code_Error("Trying to access entry %d in an array with %d elements", index, count);
        return;
    }
    RValue_SetString(result, key->m_messages[static_cast<size_t>(index)].c_str());
}
QK_BUILTIN(SeqProp_SetKeyEvents) {
    if (SequenceProperty_Index(argc, args, 1) != ARRAY_NO_INDEX) {
        Code_Error("Can't currently set an individual element of the events property");
        return;
    }
    CMessageEventKey* key = SeqProp_Key<CMessageEventKey>(self);
    if (key == nullptr || RValue_KindOf(&args[0]) != KIND_ARRAY || args[0].array == nullptr) return;
    int32_t count = 0;
    const RValue* items = SequenceProperty_ArrayItems(&args[0], count);
    if (count > 0 && items == nullptr) {
        Code_Error("Invalid array passed to events property");
        return;
    }
    std::vector<std::string> messages;
    for (int32_t i = 0; i < count; ++i) {
        if (RValue_KindOf(&items[i]) != KIND_STRING) {
            Code_Error("Entry %d in array passed to events property is not a string", i);
            return;
        }
        messages.emplace_back(RValue_GetCStringOrEmpty(&items[i]));
    }
    key->m_messages = std::move(messages);
    key->MarkChanged();
}

const QKAccessorEntry kSequenceKeyViewAccessors[] = {SEQPROP_CHANNEL_ROW};
const QKAccessorEntry kSequenceAudioKeyViewAccessors[] = {
    SEQPROP_CHANNEL_ROW, SEQPROP_KEY_INT(CAudioTrackKey, "soundIndex", m_soundIndex),
    SEQPROP_KEY_INT(CAudioTrackKey, "emitterIndex", m_emitterIndex),
    SEQPROP_KEY_INT(CAudioTrackKey, "playbackMode", m_playbackMode)};
const QKAccessorEntry kSequenceBoolKeyViewAccessors[] = {
    SEQPROP_CHANNEL_ROW,
    {"value", SeqProp_GetKeyField<CBoolTrackKey, bool, &CBoolTrackKey::m_value>,
     SeqProp_SetKeyField<CBoolTrackKey, bool, &CBoolTrackKey::m_value>}};
const QKAccessorEntry kSequenceColourKeyViewAccessors[] = {SEQPROP_CHANNEL_ROW,
                                                           {"color", SeqProp_GetKeyColour, SeqProp_SetKeyColour},
                                                           {"colour", SeqProp_GetKeyColour, SeqProp_SetKeyColour},
                                                           {"curve", SeqProp_GetKeyCurve, SeqProp_SetKeyCurve}};
const QKAccessorEntry kSequenceGraphicKeyViewAccessors[] = {SEQPROP_CHANNEL_ROW,
                                                            SEQPROP_KEY_INT(CGraphicTrackKey, "spriteIndex", m_spriteIndex)};
const QKAccessorEntry kSequenceInstanceKeyViewAccessors[] = {SEQPROP_CHANNEL_ROW,
                                                             SEQPROP_KEY_INT(CInstanceTrackKey, "objectIndex", m_objectIndex)};
const QKAccessorEntry kSequenceMessageKeyViewAccessors[] = {SEQPROP_CHANNEL_ROW,
                                                            {"events", SeqProp_GetKeyEvents, SeqProp_SetKeyEvents}};
const QKAccessorEntry kSequenceRealKeyViewAccessors[] = {
    SEQPROP_CHANNEL_ROW,
    {"value", SeqProp_GetKeyField<CRealTrackKey, float, &CRealTrackKey::m_value>, SeqProp_SetRealKeyValue},
    {"curve", SeqProp_GetKeyCurve, SeqProp_SetKeyCurve}};
const QKAccessorEntry kSequenceSequenceKeyViewAccessors[] = {SEQPROP_CHANNEL_ROW,
                                                             {"sequence", SeqProp_GetKeySequence, SeqProp_SetKeySequence}};
const QKAccessorEntry kSequenceSpriteFramesKeyViewAccessors[] = {
    SEQPROP_CHANNEL_ROW, SEQPROP_KEY_INT(CSpriteFramesTrackKey, "imageIndex", m_imageIndex)};
const QKAccessorEntry kSequenceStringKeyViewAccessors[] = {SEQPROP_CHANNEL_ROW,
                                                           {"value", SeqProp_GetStringKeyValue, SeqProp_SetStringKeyValue}};
#undef SEQPROP_CHANNEL_ROW
#undef SEQPROP_KEY_INT

// ---- Sequence instances ----

QK_BUILTIN(SeqProp_GetInstanceSequence) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    const CSequenceInstance* instance = SequenceProperty_Self<CSequenceInstance>(self);
    if (instance == nullptr) return Builtin_ReturnReal(result, -1.0);
    CSequence* sequence = SequenceManager::GetSequence(instance->m_sequence);
    if (sequence == nullptr) return Builtin_ReturnReal(result, instance->m_sequence);
    SequenceView_Return(result, sequence);
}
QK_BUILTIN(SeqProp_SetInstanceSequence) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequenceInstance* instance = SequenceProperty_Self<CSequenceInstance>(self);
    if (instance == nullptr) return;
    int32_t index = -1;
    if (RValue_KindOf(&args[0]) == KIND_OBJECT) {
        if (args[0].object == nullptr) {
            Console_Debug().Output("sequence property - invalid sequence specified\n");
            return;
        }
        const CSequence* sequence = SequenceView_As<CSequence>(&args[0], SEQUENCE_KIND_SEQUENCE);
        if (sequence == nullptr) {
            Console_Debug().Output("sequence property - specified object is not a sequence\n");
            return;
        }
        index = sequence->m_index;
    } else {
        index = RValue_ToInt32(&args[0]);
    }
    if (SequenceManager::GetSequence(index) == nullptr) {
        Console_Debug().Output("sequence property - specified sequence does not exist\n");
        return;
    }
    instance->m_sequence = index;
    instance->MarkChanged();
    Console_Debug().Output("setting sequence ID %d!!!\n", index);
}
// The head stays inside the sequence and moves without firing the events it jumps over.
QK_BUILTIN(SeqProp_SetHeadPosition) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequenceInstance* instance = SequenceProperty_Self<CSequenceInstance>(self);
    if (instance == nullptr) return;
    float head = static_cast<float>(RValue_ToReal(&args[0]));
    if (!(head > 0.0f)) head = 0.0f;
    if (const CSequence* sequence = SequenceManager::GetSequence(instance->m_sequence)) {
        head = std::min(head, sequence->m_length);
    }
    instance->m_headPosition = head;
    instance->m_previousHeadPosition = head;
}
QK_BUILTIN(SeqProp_SetHeadDirection) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequenceInstance* instance = SequenceProperty_Self<CSequenceInstance>(self);
    if (instance == nullptr) return;
    const double direction = RValue_ToReal(&args[0]);
    if (direction > 0) instance->m_headDirection = 1.0f;
    if (direction < 0) instance->m_headDirection = -1.0f;
}
QK_BUILTIN(SeqProp_SetInstanceVolume) {
    if (SequenceProperty_RejectIndex(argc, args, 1)) return;
    CSequenceInstance* instance = SequenceProperty_Self<CSequenceInstance>(self);
    if (instance == nullptr) return;
    const float volume = static_cast<float>(RValue_ToReal(&args[0]));
    instance->m_volume = volume > 0.0f ? volume : 0.0f;
}

// True when the element is a sequence element of the room that plays the instance.
bool SeqProp_ElementPlays(const CLayerElement* element, const CSequenceInstance* instance) {
    return element != nullptr && element->m_type == LAYER_ELEMENT_SEQUENCE &&
           static_cast<const CLayerSequenceElement*>(element)->m_sequenceInstance == instance->m_index;
}

// The element playing the instance in the current room: the cached id while it still names
// it, else the first found layer by layer (then cached); -1 when none.
QK_BUILTIN(SeqProp_GetInstanceElementId) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    CSequenceInstance* instance = SequenceProperty_Self<CSequenceInstance>(self);
    if (instance == nullptr || g_RunRoom == nullptr) return Builtin_ReturnReal(result, -1.0);
    if (SeqProp_ElementPlays(Layer_GetElement(g_RunRoom, instance->m_elementId, nullptr), instance)) {
        return Builtin_ReturnReal(result, instance->m_elementId);
    }
    for (CLayer* layer = g_RunRoom->m_layers.first; layer != nullptr; layer = layer->m_next) {
        for (CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
            if (!SeqProp_ElementPlays(element, instance)) continue;
            instance->m_elementId = element->m_id;
            return Builtin_ReturnReal(result, element->m_id);
        }
    }
    Builtin_ReturnReal(result, -1.0);
}

QK_BUILTIN(SeqProp_GetInstanceActiveTracks) {
    const CSequenceInstance* instance = SequenceProperty_Self<CSequenceInstance>(self);
    if (instance == nullptr) return Builtin_ReturnReal(result, -1.0);
    SequenceProperty_ReturnNodeList(result, argc, args, instance->m_nodes.get());
}
// The map of the event being delivered, as the engine-wide variable reads it.
template <int32_t (*Read)()>
QK_BUILTIN(SeqProp_GetEventMap) {
    if (SequenceProperty_RejectIndex(argc, args, 0)) return;
    Builtin_ReturnReal(result, Read());
}

const QKAccessorEntry kSequenceInstanceViewAccessors[] = {
    {"sequence", SeqProp_GetInstanceSequence, SeqProp_SetInstanceSequence},
    {"headPosition", SeqProp_GetFloat<CSequenceInstance, &CSequenceInstance::m_headPosition>, SeqProp_SetHeadPosition},
    {"headDirection", SeqProp_GetFloat<CSequenceInstance, &CSequenceInstance::m_headDirection>, SeqProp_SetHeadDirection},
    {"speedScale", SeqProp_GetFloat<CSequenceInstance, &CSequenceInstance::m_speedScale>,
     SeqProp_SetFloat<CSequenceInstance, &CSequenceInstance::m_speedScale>},
    {"volume", SeqProp_GetFloat<CSequenceInstance, &CSequenceInstance::m_volume>, SeqProp_SetInstanceVolume},
    {"paused", SeqProp_GetBool<CSequenceInstance, &CSequenceInstance::m_paused>, nullptr},
    {"finished", SeqProp_GetBool<CSequenceInstance, &CSequenceInstance::m_finished>, nullptr},
    {"activeTracks", SeqProp_GetInstanceActiveTracks, nullptr},
    {"elementID", SeqProp_GetInstanceElementId, nullptr},
    {"async_load", SeqProp_GetEventMap<Variable_AsyncLoadMap>, nullptr},
    {"event_data", SeqProp_GetEventMap<Variable_EventDataMap>, nullptr},
};

// ---- Class table ----

struct SeqPropViewClass {
    const char* className;
    const char* prototypeName;
    const QKAccessorEntry* accessors;
    int32_t accessorCount;
    QKObjectBase* prototype;
};

template <size_t N>
SeqPropViewClass SeqProp_Class(const char* className, const char* prototypeName, const QKAccessorEntry (&rows)[N]) {
    return {className, prototypeName, rows, static_cast<int32_t>(N), nullptr};
}

SeqPropViewClass g_seqPropSequence = SeqProp_Class("Sequence", "SequencePrototype", kSequenceViewAccessors);
SeqPropViewClass g_seqPropInstance =
    SeqProp_Class("SequenceInstance", "SequenceInstancePrototype", kSequenceInstanceViewAccessors);
SeqPropViewClass g_seqPropTrack = SeqProp_Class("SequenceTrack", "SequenceTrackPrototype", kSequenceTrackViewAccessors);
SeqPropViewClass g_seqPropRealTrack =
    SeqProp_Class("SequenceRealTrack", "SequenceRealTrackPrototype", kSequenceParameterTrackViewAccessors);
SeqPropViewClass g_seqPropColourTrack =
    SeqProp_Class("SequenceColourTrack", "SequenceColourPrototype", kSequenceParameterTrackViewAccessors);
SeqPropViewClass g_seqPropClipMaskTrack =
    SeqProp_Class("SequenceClipMaskTrack", "SequenceClipMaskTrackPrototype", kSequenceClipMaskTrackViewAccessors);
SeqPropViewClass g_seqPropKeyframe = SeqProp_Class("SequenceKeyframe", "SequenceKeyframePrototype", kSequenceKeyframeViewAccessors);
SeqPropViewClass g_seqPropKey = SeqProp_Class("SequenceKeyframeData", "SequenceKeyframeDataPrototype", kSequenceKeyViewAccessors);
SeqPropViewClass g_seqPropAudioKey =
    SeqProp_Class("SequenceAudioKeyframeData", "SequenceAudioKeyframeDataPrototype", kSequenceAudioKeyViewAccessors);
SeqPropViewClass g_seqPropBoolKey =
    SeqProp_Class("SequenceBoolKeyframeData", "SequenceBoolKeyframeDataPrototype", kSequenceBoolKeyViewAccessors);
SeqPropViewClass g_seqPropColourKey =
    SeqProp_Class("SequenceColourKeyframeData", "SequenceColourKeyframeDataPrototype", kSequenceColourKeyViewAccessors);
SeqPropViewClass g_seqPropGraphicKey =
    SeqProp_Class("SequenceGraphicKeyframeData", "SequenceGraphicKeyframeDataPrototype", kSequenceGraphicKeyViewAccessors);
SeqPropViewClass g_seqPropInstanceKey =
    SeqProp_Class("SequenceInstanceKeyframeData", "SequenceInstanceKeyframeDataPrototype", kSequenceInstanceKeyViewAccessors);
SeqPropViewClass g_seqPropMessageKey = SeqProp_Class("SequenceMessageEventKeyframeData",
                                                     "SequenceMessageEventKeyframeDataPrototype", kSequenceMessageKeyViewAccessors);
SeqPropViewClass g_seqPropRealKey =
    SeqProp_Class("SequenceRealKeyframeData", "SequenceRealKeyframeDataPrototype", kSequenceRealKeyViewAccessors);
SeqPropViewClass g_seqPropSequenceKey = SeqProp_Class("SequenceSequenceKeyframeData",
                                                      "SequenceSequenceKeyframeDataPrototype", kSequenceSequenceKeyViewAccessors);
SeqPropViewClass g_seqPropSpriteFramesKey = SeqProp_Class(
    "SequenceSpriteFramesKeyframeData", "SequenceSpriteFramesKeyframeDataPrototype", kSequenceSpriteFramesKeyViewAccessors);
SeqPropViewClass g_seqPropStringKey =
    SeqProp_Class("SequenceStringKeyframeData", "SequenceStringKeyframeDataPrototype", kSequenceStringKeyViewAccessors);

SeqPropViewClass* SeqProp_KeyClass(const CSequenceBaseClass* key) {
    if (dynamic_cast<const CAudioTrackKey*>(key)) return &g_seqPropAudioKey;
    if (dynamic_cast<const CBoolTrackKey*>(key)) return &g_seqPropBoolKey;
    if (dynamic_cast<const CColorTrackKey*>(key)) return &g_seqPropColourKey;
    if (dynamic_cast<const CGraphicTrackKey*>(key)) return &g_seqPropGraphicKey;
    if (dynamic_cast<const CInstanceTrackKey*>(key)) return &g_seqPropInstanceKey;
    if (dynamic_cast<const CMessageEventKey*>(key)) return &g_seqPropMessageKey;
    if (dynamic_cast<const CRealTrackKey*>(key)) return &g_seqPropRealKey;
    if (dynamic_cast<const CSequenceTrackKey*>(key)) return &g_seqPropSequenceKey;
    if (dynamic_cast<const CSpriteFramesTrackKey*>(key)) return &g_seqPropSpriteFramesKey;
    if (dynamic_cast<const CStringTrackKey*>(key)) return &g_seqPropStringKey;
    return &g_seqPropKey;
}

SeqPropViewClass* SeqProp_ClassOf(const CSequenceBaseClass* target) {
    switch (target->m_kind) {
        case SEQUENCE_KIND_SEQUENCE: return &g_seqPropSequence;
        case SEQUENCE_KIND_INSTANCE: return &g_seqPropInstance;
        case SEQUENCE_KIND_TRACK: {
            const int32_t type = static_cast<const CSequenceBaseTrack*>(target)->m_type;
            if (type == TRACK_TYPE_REAL) return &g_seqPropRealTrack;
            if (type == TRACK_TYPE_COLOUR) return &g_seqPropColourTrack;
            if (type == TRACK_TYPE_CLIPMASK) return &g_seqPropClipMaskTrack;
            return &g_seqPropTrack;
        }
        case SEQUENCE_KIND_KEYFRAME: return &g_seqPropKeyframe;
        case SEQUENCE_KIND_KEY: return SeqProp_KeyClass(target);
        default: return nullptr;
    }
}

}  // namespace

void SequenceProperties_Apply(CSequenceView* view) {
    if (AnimCurveProperties_Apply(view) || SequenceNodeProperties_Apply(view)) return;
    SeqPropViewClass* viewClass = SeqProp_ClassOf(view->m_target);
    if (viewClass == nullptr) {
        QKObjectBase_InitBuiltinStruct(view, nullptr, "Object", nullptr, nullptr, 0);
        return;
    }
    QKObjectBase_InitBuiltinStruct(view, &viewClass->prototype, viewClass->className, viewClass->prototypeName,
                                   viewClass->accessors, viewClass->accessorCount);
    if (view->m_kind == SEQUENCE_KIND_SEQUENCE) {
        static const char* const kSequenceEventVariables[] = {
            "event_create", "event_destroy", "event_clean_up", "event_step", "event_step_begin",
            "event_step_end", "event_async_system", "event_broadcast_message"};
        for (const char* name : kSequenceEventVariables) view->AddReal(name, -1.0, 0);
    } else if (dynamic_cast<const CMomentEventKey*>(view->m_target) != nullptr) {
        view->AddReal("event", -1.0, 0);
    }
}

void SequenceProperties_ForgetPrototypes() {
    for (SeqPropViewClass* viewClass :
         {&g_seqPropSequence, &g_seqPropInstance, &g_seqPropTrack, &g_seqPropRealTrack, &g_seqPropColourTrack,
          &g_seqPropClipMaskTrack, &g_seqPropKeyframe, &g_seqPropKey, &g_seqPropAudioKey, &g_seqPropBoolKey, &g_seqPropColourKey,
          &g_seqPropGraphicKey, &g_seqPropInstanceKey, &g_seqPropMessageKey, &g_seqPropRealKey,
          &g_seqPropSequenceKey, &g_seqPropSpriteFramesKey, &g_seqPropStringKey}) {
        GC_RemoveRootObject(viewClass->prototype);
        viewClass->prototype = nullptr;
    }
    AnimCurveProperties_ForgetPrototypes();
    SequenceNodeProperties_ForgetPrototypes();
}
