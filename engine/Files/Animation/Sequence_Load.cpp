// The sequence record and track reader.
#include "Files/Animation/Sequence_Load.h"

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_FileCursor.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Code/Code_Function.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"

namespace {

// Deeper track nesting than this is taken as damage rather than followed.
constexpr int32_t kSequenceTrackDepthLimit = 64;
int32_t g_sequenceFileCount = 0;

// An event keyframe just below the sequence's end is taken to lie on it.
float SnapEventFrame(float frame, float length) {
    return frame < length && frame > length - 0.0002f ? length : frame;
}

struct KeyframeHeader {
    float frame;
    float length;
    bool stretch;
    bool disabled;
    uint32_t channels;
};

KeyframeHeader ReadKeyframeHeader(SequenceFileCursor& cursor) {
    KeyframeHeader header;
    header.frame = cursor.F32();
    header.length = cursor.F32();
    header.stretch = cursor.U32() != 0;
    header.disabled = cursor.U32() != 0;
    header.channels = cursor.Count(8);
    return header;
}

void ReadEmbeddedCurve(SequenceFileCursor& cursor, CCurveKeyBase& key) {
    auto* curve = new CAnimCurve();
    AnimCurve_ReadChannels(cursor, *curve);
    key.m_embeddedCurve = curve;
}

// Reads one channel entry into a key of the store's kind.
void ReadKeyEntry(SequenceFileCursor& cursor, CGraphicTrackKey& key) { key.m_spriteIndex = cursor.S32(); }
void ReadKeyEntry(SequenceFileCursor& cursor, CInstanceTrackKey& key) { key.m_objectIndex = cursor.S32(); }
void ReadKeyEntry(SequenceFileCursor& cursor, CSequenceTrackKey& key) { key.m_sequence = cursor.S32(); }
void ReadKeyEntry(SequenceFileCursor& cursor, CSpriteFramesTrackKey& key) { key.m_imageIndex = cursor.S32(); }
void ReadKeyEntry(SequenceFileCursor& cursor, CStringTrackKey& key) { key.m_hasValue = cursor.Text(key.m_value); }
void ReadKeyEntry(SequenceFileCursor& cursor, CBoolTrackKey& key) { key.m_value = (cursor.U32() & 0xFF) != 0; }
void ReadKeyEntry(SequenceFileCursor& cursor, CAudioTrackKey& key) {
    key.m_soundIndex = cursor.S32();
    key.m_emitterIndex = cursor.S32();
    key.m_playbackMode = cursor.S32();
}
void ReadKeyEntry(SequenceFileCursor& cursor, CRealTrackKey& key) {
    key.m_value = cursor.F32();
    const bool embedded = cursor.U32() != 0;
    key.m_curveIndex = cursor.S32();
    if (embedded && cursor.Ok()) {
        key.m_curveIndex = -1;
        ReadEmbeddedCurve(cursor, key);
    }
}
void ReadKeyEntry(SequenceFileCursor& cursor, CColorTrackKey& key) {
    key.m_colour = cursor.U32();
    const bool embedded = cursor.U32() != 0;
    key.m_curveIndex = cursor.S32();
    if (embedded && cursor.Ok()) {
        key.m_curveIndex = -1;
        ReadEmbeddedCurve(cursor, key);
    }
}
void ReadKeyEntry(SequenceFileCursor& cursor, CMessageEventKey& key) {
    const uint32_t count = cursor.Count(4);
    for (uint32_t i = 0; i < count && cursor.Ok(); ++i) {
        std::string message;
        cursor.Text(message);
        key.m_messages.push_back(message);
    }
}
void ReadKeyEntry(SequenceFileCursor& cursor, CMomentEventKey& key) {
    cursor.U32();
    key.m_hasEventName = cursor.Text(key.m_eventName);
}

// Reads `count` keyframes into the store; event keyframes get length 0 and snap to the end.
template <typename K>
void ReadKeyframeList(SequenceFileCursor& cursor, uint32_t count, CKeyFrameStore<K>& store, bool events,
                      float sequenceLength) {
    for (uint32_t i = 0; i < count && cursor.Ok(); ++i) {
        KeyframeHeader header = ReadKeyframeHeader(cursor);
        KeyChannelMap<K> channels;
        for (uint32_t c = 0; c < header.channels && cursor.Ok(); ++c) {
            auto key = std::make_unique<K>();
            key->m_channel = cursor.S32();
            ReadKeyEntry(cursor, *key);
            const int32_t channel = key->m_channel;
            channels[channel] = std::move(key);
        }
        if (!cursor.Ok()) return;
        if (events) {
            header.frame = SnapEventFrame(header.frame, sequenceLength);
            header.length = 0.0f;
        }
        // A keyframe at a frame the store holds already is refused; its keys go with `channels`.
        store.AddKeyframe(header.frame, header.length, header.stretch, header.disabled, channels);
    }
}

// The store a loaded keyframe goes to: the link target's when it is of the same kind.
template <typename K, int32_t Type>
CKeyFrameStore<K>& LoadTargetStore(CSequenceKeyedTrack<K, Type>& track) {
    CKeyFrameStore<K>* linked = track.TypedStore();
    return linked != nullptr ? *linked : track.m_store;
}

template <typename TrackType>
void ReadTrackKeyframes(SequenceFileCursor& cursor, TrackType& track) {
    const uint32_t count = cursor.Count(20);
    ReadKeyframeList(cursor, count, LoadTargetStore(track), false, 0.0f);
}

template <typename ParameterTrack>
void ReadParameterKeyframes(SequenceFileCursor& cursor, ParameterTrack& track) {
    track.m_interpolation = cursor.S32();
    const uint32_t count = cursor.Count(20);
    auto* linked = track.TypedStore();
    ReadKeyframeList(cursor, count, linked != nullptr ? *linked : track.m_store, false, 0.0f);
}

void ReadKeyframesOfTrack(SequenceFileCursor& cursor, CSequenceBaseTrack& track) {
    switch (track.m_type) {
        case TRACK_TYPE_GRAPHIC: return ReadTrackKeyframes(cursor, static_cast<CSequenceGraphicTrack&>(track));
        case TRACK_TYPE_AUDIO: return ReadTrackKeyframes(cursor, static_cast<CSequenceAudioTrack&>(track));
        case TRACK_TYPE_BOOL: return ReadTrackKeyframes(cursor, static_cast<CSequenceBoolTrack&>(track));
        case TRACK_TYPE_STRING: return ReadTrackKeyframes(cursor, static_cast<CSequenceStringTrack&>(track));
        case TRACK_TYPE_SEQUENCE: return ReadTrackKeyframes(cursor, static_cast<CSequenceSequenceTrack&>(track));
        case TRACK_TYPE_SPRITEFRAMES:
            return ReadTrackKeyframes(cursor, static_cast<CSequenceSpriteFramesTrack&>(track));
        case TRACK_TYPE_INSTANCE: return ReadTrackKeyframes(cursor, static_cast<CSequenceInstanceTrack&>(track));
        case TRACK_TYPE_REAL: return ReadParameterKeyframes(cursor, static_cast<CSequenceRealTrack&>(track));
        case TRACK_TYPE_COLOUR: return ReadParameterKeyframes(cursor, static_cast<CSequenceColorTrack&>(track));
        default: return;  // group and clip-mask tracks have no keyframes
    }
}

std::unique_ptr<CSequenceBaseTrack> ReadTrack(SequenceFileCursor& cursor, int32_t trackBase, int32_t depth) {
    if (depth > kSequenceTrackDepthLimit) {
        cursor.Fail("nests its tracks too deeply");
        return nullptr;
    }
    std::string model;
    if (!cursor.Text(model) || model.size() < 2) {
        cursor.Fail("has a track without a model name");
        return nullptr;
    }
    const int32_t type = TrackType_FromModelName(model.c_str() + 2);
    if (type == 0) {
        cursor.Fail("has a track of an unknown kind");
        return nullptr;
    }
    std::unique_ptr<CSequenceBaseTrack> track = SequenceTrack_Create(type);
    std::string name;
    if (cursor.Text(name)) track->m_name = name;
    track->m_parameter = cursor.S32();
    track->m_traits = cursor.S32();
    track->m_creation = cursor.U32() != 0;
    const uint32_t tagCount = cursor.Count(4);
    const uint32_t resourceCount = cursor.Count(4);
    const uint32_t subTrackCount = cursor.Count(32);
    for (uint32_t i = 0; i < tagCount && cursor.Ok(); ++i) {
        const int32_t tag = cursor.S32();
        if (tag == TRACK_TAG_LINK) {
            track->SetLink(trackBase + cursor.S32());
        } else if (tag == TRACK_TAG_INVISIBLE || tag == TRACK_TAG_DISABLE) {
            track->m_tags[tag] = 1;
        }
    }
    for (uint32_t i = 0; i < resourceCount && cursor.Ok(); ++i) {
        std::string resource;
        if (!cursor.Text(resource) || resource != "TSAnimCurve") continue;
        CAnimCurve* curve = AnimCurve_Create();
        if (curve == nullptr) {
            cursor.Fail("has a curve the curve table cannot take");
            break;
        }
        track->m_ownedCurves.push_back(curve);
        AnimCurve_ReadChannels(cursor, *curve);
    }
    for (uint32_t i = 0; i < subTrackCount && cursor.Ok(); ++i) {
        std::unique_ptr<CSequenceBaseTrack> child = ReadTrack(cursor, trackBase, depth + 1);
        if (child) track->PushChildFront(std::move(child));
    }
    if (!cursor.Ok()) return nullptr;
    const int32_t kind = track->m_type;
    if (kind != TRACK_TYPE_GROUP && kind != TRACK_TYPE_CLIPMASK && kind != TRACK_TYPE_CLIPMASK_MASK &&
        kind != TRACK_TYPE_CLIPMASK_SUBJECT) {
        cursor.AlignFromFileStart();
        ReadKeyframesOfTrack(cursor, *track);
    }
    if (!cursor.Ok()) return nullptr;
    return track;
}

}  // namespace

bool Sequence_ReadRecord(CSequence* sequence, const GameFileImage& file, uint32_t offset, int32_t trackBase,
                         const char*& problem) {
    problem = nullptr;
    if (sequence == nullptr) return true;
    SequenceFileCursor cursor(file, offset);
    sequence->m_hasName = cursor.Text(sequence->m_name);
    sequence->m_playbackMode = cursor.S32();
    sequence->m_playbackSpeed = cursor.F32();
    sequence->m_playbackSpeedType = cursor.S32();
    sequence->m_length = cursor.F32();
    sequence->m_xOrigin = static_cast<float>(cursor.S32());
    sequence->m_yOrigin = static_cast<float>(cursor.S32());
    sequence->m_volume = cursor.F32();
    ReadKeyframeList(cursor, cursor.Count(20), sequence->m_messageEvents, true, sequence->m_length);
    const uint32_t trackCount = cursor.Count(32);
    for (uint32_t i = 0; i < trackCount && cursor.Ok(); ++i) {
        std::unique_ptr<CSequenceBaseTrack> track = ReadTrack(cursor, trackBase, 0);
        if (track) sequence->m_tracks.insert(sequence->m_tracks.begin(), std::move(track));
    }
    sequence->m_namedEventFunctions = 0;
    const uint32_t functionCount = cursor.Count(8);
    for (uint32_t i = 0; i < functionCount && cursor.Ok(); ++i) {
        const int32_t id = cursor.S32();
        std::string name;
        if (!cursor.Text(name) || name.empty()) continue;
        ++sequence->m_namedEventFunctions;
        if (id != -1) sequence->m_eventFunctionNames[id] = name;
    }
    ReadKeyframeList(cursor, cursor.Count(20), sequence->m_moments, true, sequence->m_length);
    problem = cursor.Problem();
    return cursor.Ok();
}

CSequence* Sequence_ReadStandalone(const GameFileImage& file, uint32_t offset, const char*& problem) {
    auto* sequence = new CSequence();
    if (!Sequence_ReadRecord(sequence, file, offset, SequenceTrack_NextId(), problem)) {
        delete sequence;
        return nullptr;
    }
    sequence->m_loadedFromFile = true;
    return sequence;
}

void Sequence_FreeStandalone(CSequence* sequence) { delete sequence; }

bool Sequence_LoadChunk(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(4, count)) {
        GameData_ReportDamage(chunk, "the sequence count runs past the chunk");
        return false;
    }
    SequenceManager::FreeAll();
    g_sequenceFileCount = 0;
    const int32_t trackBase = SequenceTrack_NextId();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(reader.At(8 + i * 4));
        CSequence* sequence = SequenceManager::CreateSequence();
        if (sequence == nullptr) break;
        const char* problem = nullptr;
        if (record != 0 && !Sequence_ReadRecord(sequence, file, record, trackBase, problem)) {
            const std::string name = sequence->m_hasName ? sequence->m_name : std::string("(unnamed)");
            SequenceManager::FreeAll();
            GameData_ReportDamage(chunk, "sequence %u \"%s\" %s", i, name.c_str(), problem);
            return false;
        }
        sequence->m_loadedFromFile = true;
    }
    g_sequenceFileCount = static_cast<int32_t>(count);
    return true;
}

int32_t Sequence_FileCount() { return g_sequenceFileCount; }

void Sequence_RegisterLoader() { Chunks_SetLoader(GameFile_Tag("SEQN"), Sequence_LoadChunk); }

bool Sequence_BindEventFunctions() {
    for (int32_t s = 0; s < SequenceManager::SequenceCapacity(); ++s) {
        CSequence* sequence = SequenceManager::GetSequence(s);
        if (sequence == nullptr) continue;
        sequence->m_eventFunctions.clear();
        for (const auto& [number, name] : sequence->m_eventFunctionNames) {
            // Only the seven event methods have a name to bind to.
            if (number < 0 || number > 6) continue;
            int32_t id = -1;
            if (Code_FindFunction(name.c_str(), &id)) sequence->m_eventFunctions[number] = id;
        }
        for (int32_t k = 0; k < sequence->m_moments.GetKeyframeCount(); ++k) {
            CMomentEventKey* key = sequence->m_moments.At(k)->FirstKey();
            if (key == nullptr || !key->m_hasEventName) continue;
            int32_t id = -1;
            if (Code_FindFunction(key->m_eventName.c_str(), &id)) key->m_function = id;
        }
    }
    return true;
}
