// Sequences, their tracks and playing instances, and the tables that own them.
//
// A sequence is a tree of tracks, each with timed keyframes, plus two event lists (broadcast
// messages and moments). Parameter tracks (real, colour, bool, string) change the values of
// the track that holds them; the other kinds show sprites, play sounds, drive instances or
// nest sequences. Tracks get a run-wide id from a counter and can take their keyframes from
// another track through a link tag.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Files/Animation/Sequence_Keyframes.h"

class CAnimCurve;
class CSequence;
class CSequenceInstance;

enum SequenceTrackType : int32_t {
    TRACK_TYPE_GRAPHIC = 1,
    TRACK_TYPE_AUDIO = 2,
    TRACK_TYPE_REAL = 3,
    TRACK_TYPE_COLOUR = 4,
    TRACK_TYPE_BOOL = 5,
    TRACK_TYPE_STRING = 6,
    TRACK_TYPE_SEQUENCE = 7,
    TRACK_TYPE_CLIPMASK = 8,
    TRACK_TYPE_CLIPMASK_MASK = 9,
    TRACK_TYPE_CLIPMASK_SUBJECT = 10,
    TRACK_TYPE_GROUP = 11,
    TRACK_TYPE_SPRITEFRAMES = 13,
    TRACK_TYPE_INSTANCE = 14,
};

inline bool TrackType_IsParameter(int32_t type) { return type >= TRACK_TYPE_REAL && type <= TRACK_TYPE_STRING; }

// The track type a model name (without its two-letter prefix) names, or 0.
int32_t TrackType_FromModelName(const char* name);
// The builtin parameter a track name selects (case-insensitive), 0 for any other name.
int32_t TrackParameter_FromName(const char* name);

enum TrackTagKind : int32_t { TRACK_TAG_LINK = 0, TRACK_TAG_INVISIBLE = 1, TRACK_TAG_DISABLE = 2 };

// Builtin parameter ids of parameter tracks.
enum TrackParameter : int32_t {
    TRACK_PARAM_GAIN = 5,
    TRACK_PARAM_PITCH = 6,
    TRACK_PARAM_FALLOFF = 7,
    TRACK_PARAM_ROTATION = 8,
    TRACK_PARAM_BLEND_ADD = 9,
    TRACK_PARAM_BLEND_MULTIPLY = 10,
    TRACK_PARAM_MASK = 12,
    TRACK_PARAM_SUBJECT = 13,
    TRACK_PARAM_POSITION = 14,
    TRACK_PARAM_SCALE = 15,
    TRACK_PARAM_ORIGIN = 16,
    TRACK_PARAM_IMAGE_SPEED = 17,
    TRACK_PARAM_IMAGE_INDEX = 18,
    TRACK_PARAM_IMAGE_ANGLE = 19,
    TRACK_PARAM_IMAGE_BLEND = 20,
    TRACK_PARAM_WIDTH = 22,
    TRACK_PARAM_HEIGHT = 23,
};

class CSequenceBaseTrack : public CSequenceBaseClass {
public:
    explicit CSequenceBaseTrack(int32_t type);
    ~CSequenceBaseTrack() override;

    // The track's own keyframe store, null for kinds without keyframes.
    virtual IKeyframeStore* OwnStore() const { return nullptr; }
    // The last track reached by following link tags (this track without a link); a link cycle
    // stops at the track met before the cycle closes.
    CSequenceBaseTrack* LinkTarget();
    // The directly linked track, or null (unknown id, or no link).
    CSequenceBaseTrack* LinkedTrack() const;
    // The store of the link target.
    IKeyframeStore* Store() { return LinkTarget()->OwnStore(); }
    int32_t KeyframeCount() {
        IKeyframeStore* store = Store();
        return store == nullptr ? 0 : store->GetKeyframeCount();
    }
    bool HasTag(int32_t kind) const { return m_tags.count(kind) != 0; }
    bool IsEnabled() const { return !HasTag(TRACK_TAG_DISABLE); }
    void SetLink(int32_t linkedTrackId) { m_tags[TRACK_TAG_LINK] = linkedTrackId; }
    void SetName(const char* name);
    // Puts a child at the front of the child list (the reader's order).
    void PushChildFront(std::unique_ptr<CSequenceBaseTrack> child);
    void AppendChild(std::unique_ptr<CSequenceBaseTrack> child);
    CSequenceBaseTrack* FirstChild() const { return m_children.empty() ? nullptr : m_children.front().get(); }

    int32_t m_id;
    int32_t m_type;
    std::string m_name;
    int32_t m_parameter = 0;  // the builtin parameter a parameter track changes
    int32_t m_traits = 0;     // bit 0: not offset by the parent node's origin
    bool m_creation = false;  // a parameter track giving only an initial value
    std::map<int32_t, int32_t> m_tags;  // tag kind -> value (the linked track id for links)
    // Curves embedded in the track's record: in the curve table, freed with the track.
    std::vector<CAnimCurve*> m_ownedCurves;
    CSequenceBaseTrack* m_parent = nullptr;
    std::vector<std::unique_ptr<CSequenceBaseTrack>> m_children;
};

template <typename K, int32_t Type>
class CSequenceKeyedTrack : public CSequenceBaseTrack {
public:
    CSequenceKeyedTrack() : CSequenceBaseTrack(Type) {}
    IKeyframeStore* OwnStore() const override { return &m_store; }
    CKeyFrameStore<K>* TypedStore() {
        IKeyframeStore* store = Store();
        return store == nullptr || LinkTarget()->m_type != Type ? nullptr : static_cast<CKeyFrameStore<K>*>(store);
    }
    mutable CKeyFrameStore<K> m_store;
};

using CSequenceGraphicTrack = CSequenceKeyedTrack<CGraphicTrackKey, TRACK_TYPE_GRAPHIC>;
using CSequenceAudioTrack = CSequenceKeyedTrack<CAudioTrackKey, TRACK_TYPE_AUDIO>;
using CSequenceBoolTrack = CSequenceKeyedTrack<CBoolTrackKey, TRACK_TYPE_BOOL>;
using CSequenceStringTrack = CSequenceKeyedTrack<CStringTrackKey, TRACK_TYPE_STRING>;
using CSequenceSequenceTrack = CSequenceKeyedTrack<CSequenceTrackKey, TRACK_TYPE_SEQUENCE>;
using CSequenceSpriteFramesTrack = CSequenceKeyedTrack<CSpriteFramesTrackKey, TRACK_TYPE_SPRITEFRAMES>;
using CSequenceInstanceTrack = CSequenceKeyedTrack<CInstanceTrackKey, TRACK_TYPE_INSTANCE>;

// A track without keyframes: group, clip mask and its mask and subject parts.
class CSequencePlainTrack : public CSequenceBaseTrack {
public:
    explicit CSequencePlainTrack(int32_t type) : CSequenceBaseTrack(type) {}
};

// Real and colour tracks: keyframes baked into piecewise-linear rows (one per channel; a
// colour track has rows 0 alpha, 1 red, 2 green, 3 blue), read by binary search.
struct TrackSamplePoint {
    float time;
    float value;
};

class CSequenceParameterTrack : public CSequenceBaseTrack {
public:
    explicit CSequenceParameterTrack(int32_t type) : CSequenceBaseTrack(type) {}
    // The value of one row at a time; false without points.
    bool EvaluateChannel(int32_t row, float time, float sequenceLength, float& out);
    // The area under a baked row between two times (0 when to <= from, never below 0).
    bool IntegrateChannel(int32_t row, float from, float to, float& out);
    // Rebakes one row from the keyframes; returns the keyframe count.
    virtual int32_t BuildChannel(int32_t row, float sequenceLength) = 0;

    int32_t m_interpolation = 0;  // 1: linear between points, 0: hold
    // Baked rows; a row never built has no entry or is marked unbuilt.
    std::vector<std::vector<TrackSamplePoint>> m_rows;
    std::vector<bool> m_rowBuilt;

protected:
    // Starts row `row` empty (growing the row list) and returns it.
    std::vector<TrackSamplePoint>& ResetRow(int32_t row);
    int32_t m_checkedCounter = 0;  // change-counter value of the last store check
};

class CSequenceRealTrack : public CSequenceParameterTrack {
public:
    CSequenceRealTrack() : CSequenceParameterTrack(TRACK_TYPE_REAL) {}
    IKeyframeStore* OwnStore() const override { return &m_store; }
    CKeyFrameStore<CRealTrackKey>* TypedStore();
    int32_t BuildChannel(int32_t row, float sequenceLength) override;
    bool Evaluate(int32_t row, float time, float sequenceLength, float& out);
    mutable CKeyFrameStore<CRealTrackKey> m_store;
};

class CSequenceColorTrack : public CSequenceParameterTrack {
public:
    CSequenceColorTrack() : CSequenceParameterTrack(TRACK_TYPE_COLOUR) {}
    IKeyframeStore* OwnStore() const override { return &m_store; }
    CKeyFrameStore<CColorTrackKey>* TypedStore();
    int32_t BuildChannel(int32_t row, float sequenceLength) override;
    // All four rows packed into a colour word (alpha top byte, red low byte).
    bool Evaluate(float time, float sequenceLength, uint32_t& out);
    mutable CKeyFrameStore<CColorTrackKey> m_store;
};

// A track of the type, or null for an unknown type.
std::unique_ptr<CSequenceBaseTrack> SequenceTrack_Create(int32_t type);
// The track with a run-wide id, or null.
CSequenceBaseTrack* SequenceTrack_FindById(int32_t id);
// The value of the track counter (the id the next track gets).
int32_t SequenceTrack_NextId();

// A float as the low 32 bits of its truncation to a 64-bit integer (what a cast to unsigned
// gives on the platforms the data comes from), without undefined behaviour: NaN gives 0 and
// values beyond the 64-bit range saturate.
uint32_t Sequence_FloatLowBits(double value);

// One channel of a packed colour as 0..1: 0 alpha (top byte), 1 red (low byte), 2 green,
// 3 blue; any other channel 0.
float Colour_GetChannel(uint32_t colour, int32_t channel);

class CSequence : public CSequenceBaseClass {
public:
    CSequence() : CSequenceBaseClass(SEQUENCE_KIND_SEQUENCE) {}
    CSequenceBaseTrack* FirstTrack() const { return m_tracks.empty() ? nullptr : m_tracks.front().get(); }

    int32_t m_index = -1;
    std::string m_name;
    bool m_hasName = false;
    int32_t m_playbackMode = 0;  // 0 once, 1 loop, 2 ping-pong
    float m_playbackSpeed = 30.0f;
    int32_t m_playbackSpeedType = 0;  // 0 frames per second, else frames per game frame
    float m_length = 0.0f;
    float m_xOrigin = 0.0f, m_yOrigin = 0.0f;
    float m_volume = 1.0f;
    bool m_loadedFromFile = false;
    CKeyFrameStore<CMessageEventKey> m_messageEvents;
    CKeyFrameStore<CMomentEventKey> m_moments;
    std::vector<std::unique_ptr<CSequenceBaseTrack>> m_tracks;
    int32_t m_namedEventFunctions = 0;
    std::map<int32_t, std::string> m_eventFunctionNames;  // event-function id -> function name
    std::map<int32_t, int32_t> m_eventFunctions;  // event-function id -> function id, once bound
};

// ---- Evaluation nodes ----

class TrackEvalNode : public CSequenceBaseClass {
public:
    TrackEvalNode() : CSequenceBaseClass(SEQUENCE_KIND_EVAL_NODE) {}
    CSequenceBaseTrack* m_track = nullptr;
    // The track's run-wide id: game code may free the track between two evaluations, so the
    // node's view finds it through the id, never through the pointer.
    int32_t m_trackId = -1;
    float m_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_lastHead = -1.0f;
    uint8_t m_frameFlags = 0;
    uint32_t m_initialisedMask = 0;
    uint32_t m_setFlags = 0;
    float m_x = 0.0f, m_y = 0.0f;
    float m_rotation = 0.0f;
    float m_xScale = 1.0f, m_yScale = 1.0f;
    float m_colourMultiply[4] = {1, 1, 1, 1};
    float m_colourAdd[4] = {0, 0, 0, 0};
    float m_xOrigin = 0.0f, m_yOrigin = 0.0f;
    float m_gain = 1.0f, m_pitch = 1.0f, m_falloff = 0.0f;
    float m_width = 0.0f, m_height = 0.0f;
    float m_imageIndex = 0.0f;
    float m_imageSpeed = 1.0f;
    float m_imageIndexFromSpeed = -1.0f;
    int32_t m_spriteIndex = -1;
    CSequence* m_sequence = nullptr;
    int32_t m_sequenceId = -1;
    int32_t m_emitterIndex = -1;
    int32_t m_soundIndex = -1;
    int32_t m_instanceId = -1;
    std::unique_ptr<TrackEvalNode> m_next;
    TrackEvalNode* m_parentNode = nullptr;
    std::unique_ptr<TrackEvalNode> m_firstChild;
};

// ---- Playing instances ----

// The state of one instance-track key of a playing sequence.
struct SequenceInstanceRecord {
    int32_t objectToCreate = -1;
    int32_t instanceId = -1;
    bool owned = false;
};

// The sound of one audio key of a playing sequence: its emitter, the voice playing on it (-1:
// none) and the head direction when the voice started.
struct SequenceAudioRecord {
    int32_t voice = -1;
    int32_t startDirection = 1;
    int32_t emitter = -1;
};

// The object ids of the keyframes, keys and sequences on the way down to one track.
using TrackPath = std::vector<uint32_t>;

class CSequenceInstance : public CSequenceBaseClass {
public:
    CSequenceInstance() : CSequenceBaseClass(SEQUENCE_KIND_INSTANCE) {}
    int32_t m_index = -1;
    std::unique_ptr<TrackEvalNode> m_nodes;
    int32_t m_sequence = -1;
    float m_headPosition = 0.0f;
    float m_previousHeadPosition = 0.0f;
    float m_headDirection = 1.0f;
    float m_speedScale = 1.0f;
    float m_volume = 1.0f;
    bool m_paused = false;
    bool m_finished = false;
    bool m_initialised = false;
    bool m_wrapped = false;
    int32_t m_elementId = -1;
    std::map<TrackPath, SequenceInstanceRecord> m_instanceMap;
    std::map<TrackPath, SequenceAudioRecord> m_audioMap;
};

// ---- The sequence table ----

class SequenceManager {
public:
    static CSequence* CreateSequence();
    static CSequenceInstance* CreateInstance();
    static CSequence* GetSequence(int32_t index);
    static CSequenceInstance* GetInstance(int32_t index);
    static CSequence* FindSequence(const char* name);
    static bool ContainsSequence(const CSequence* sequence);
    static void FreeSequence(CSequence* sequence);
    static void FreeInstance(CSequenceInstance* instance);
    static void FreeAll();
    static int32_t SequenceCapacity();
    static int32_t InstanceCapacity();
};

bool Sequence_Exists(int32_t index);
int32_t Sequence_FindIndex(const char* name);
const char* Sequence_GetName(int32_t index);
// The distinct object indices named by instance-track keys anywhere in the sequence.
std::vector<int32_t> Sequence_GetObjectIndices(const CSequence* sequence);
// Frees every sequence, instance and curve (game end).
void Sequences_FreeAll();

// ---- The stack of objects being evaluated ----

void SequenceStack_Push(const CSequenceBaseClass* entry);
void SequenceStack_Pop();
bool SequenceStack_Contains(const CSequenceBaseClass* entry);
TrackPath SequenceStack_CopyPath();
void SequenceStack_Clear();
// Hash of a track path: rotations of each element's id by (position + 7) mod 32, XORed.
uint32_t TrackPath_Hash(const TrackPath& elements);
