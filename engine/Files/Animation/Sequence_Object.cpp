// Tracks, sequences, the sequence table and the evaluation stack.
#include "Files/Animation/Sequence_Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <unordered_map>
#include <unordered_set>

#include "Files/Animation/AnimCurve_Main.h"

namespace {

int32_t g_trackCounter = 0;
std::unordered_map<int32_t, CSequenceBaseTrack*> g_tracksById;

struct TrackModelName {
    const char* name;
    int32_t type;
};
constexpr TrackModelName kTrackModelNames[] = {
    {"GraphicTrack", TRACK_TYPE_GRAPHIC},         {"AudioTrack", TRACK_TYPE_AUDIO},
    {"RealTrack", TRACK_TYPE_REAL},               {"ColourTrack", TRACK_TYPE_COLOUR},
    {"BoolTrack", TRACK_TYPE_BOOL},               {"StringTrack", TRACK_TYPE_STRING},
    {"SequenceTrack", TRACK_TYPE_SEQUENCE},       {"ClipMaskTrack", TRACK_TYPE_CLIPMASK},
    {"ClipMask_Mask", TRACK_TYPE_CLIPMASK_MASK},  {"ClipMask_Subject", TRACK_TYPE_CLIPMASK_SUBJECT},
    {"GroupTrack", TRACK_TYPE_GROUP},             {"SpriteFramesTrack", TRACK_TYPE_SPRITEFRAMES},
    {"InstanceTrack", TRACK_TYPE_INSTANCE},
};

struct TrackParameterName {
    const char* name;
    int32_t parameter;
};
constexpr TrackParameterName kTrackParameterNames[] = {
    {"position", TRACK_PARAM_POSITION},       {"scale", TRACK_PARAM_SCALE},
    {"gain", TRACK_PARAM_GAIN},               {"pitch", TRACK_PARAM_PITCH},
    {"falloff", TRACK_PARAM_FALLOFF},         {"rotation", TRACK_PARAM_ROTATION},
    {"blend_add", TRACK_PARAM_BLEND_ADD},     {"blend_multiply", TRACK_PARAM_BLEND_MULTIPLY},
    {"mask", TRACK_PARAM_MASK},               {"subject", TRACK_PARAM_SUBJECT},
    {"origin", TRACK_PARAM_ORIGIN},           {"image_speed", TRACK_PARAM_IMAGE_SPEED},
    {"image_index", TRACK_PARAM_IMAGE_INDEX}, {"image_angle", TRACK_PARAM_IMAGE_ANGLE},
    {"image_blend", TRACK_PARAM_IMAGE_BLEND},
};

}  // namespace

int32_t TrackType_FromModelName(const char* name) {
    if (name == nullptr) return 0;
    for (const TrackModelName& entry : kTrackModelNames) {
        if (std::strcmp(entry.name, name) == 0) return entry.type;
    }
    return 0;
}

int32_t TrackParameter_FromName(const char* name) {
    if (name == nullptr) return 0;
    for (const TrackParameterName& entry : kTrackParameterNames) {
        if (strcasecmp(entry.name, name) == 0) return entry.parameter;
    }
    return 0;
}

// ---- Tracks ----

CSequenceBaseTrack::CSequenceBaseTrack(int32_t type)
    : CSequenceBaseClass(SEQUENCE_KIND_TRACK), m_id(g_trackCounter++), m_type(type) {
    g_tracksById[m_id] = this;
}

CSequenceBaseTrack::~CSequenceBaseTrack() {
    for (CAnimCurve* curve : m_ownedCurves) AnimCurve_Free(curve);
    auto entry = g_tracksById.find(m_id);
    if (entry != g_tracksById.end() && entry->second == this) g_tracksById.erase(entry);
}

CSequenceBaseTrack* CSequenceBaseTrack::LinkedTrack() const {
    auto tag = m_tags.find(TRACK_TAG_LINK);
    return tag == m_tags.end() ? nullptr : SequenceTrack_FindById(tag->second);
}

CSequenceBaseTrack* CSequenceBaseTrack::LinkTarget() {
    CSequenceBaseTrack* current = this;
    CSequenceBaseTrack* next = current->LinkedTrack();
    if (next == nullptr) return current;
    // Links are looked up by id each time, so a freed target is never reached; a cycle ends at
    // the last track before one already met.
    std::unordered_set<const CSequenceBaseTrack*> met{current};
    while (next != nullptr && met.insert(next).second) {
        current = next;
        next = current->LinkedTrack();
    }
    return current;
}

void CSequenceBaseTrack::SetName(const char* name) {
    m_name = name == nullptr ? "" : name;
    m_parameter = TrackParameter_FromName(name);
    MarkChanged();
}

void CSequenceBaseTrack::PushChildFront(std::unique_ptr<CSequenceBaseTrack> child) {
    child->m_parent = this;
    m_children.insert(m_children.begin(), std::move(child));
}

void CSequenceBaseTrack::AppendChild(std::unique_ptr<CSequenceBaseTrack> child) {
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

std::unique_ptr<CSequenceBaseTrack> SequenceTrack_Create(int32_t type) {
    switch (type) {
        case TRACK_TYPE_GRAPHIC: return std::make_unique<CSequenceGraphicTrack>();
        case TRACK_TYPE_AUDIO: return std::make_unique<CSequenceAudioTrack>();
        case TRACK_TYPE_REAL: return std::make_unique<CSequenceRealTrack>();
        case TRACK_TYPE_COLOUR: return std::make_unique<CSequenceColorTrack>();
        case TRACK_TYPE_BOOL: return std::make_unique<CSequenceBoolTrack>();
        case TRACK_TYPE_STRING: return std::make_unique<CSequenceStringTrack>();
        case TRACK_TYPE_SEQUENCE: return std::make_unique<CSequenceSequenceTrack>();
        case TRACK_TYPE_CLIPMASK:
        case TRACK_TYPE_CLIPMASK_MASK:
        case TRACK_TYPE_CLIPMASK_SUBJECT:
        case TRACK_TYPE_GROUP: return std::make_unique<CSequencePlainTrack>(type);
        case TRACK_TYPE_SPRITEFRAMES: return std::make_unique<CSequenceSpriteFramesTrack>();
        case TRACK_TYPE_INSTANCE: return std::make_unique<CSequenceInstanceTrack>();
        default: return nullptr;
    }
}

CSequenceBaseTrack* SequenceTrack_FindById(int32_t id) {
    auto entry = g_tracksById.find(id);
    return entry == g_tracksById.end() ? nullptr : entry->second;
}

int32_t SequenceTrack_NextId() { return g_trackCounter; }

uint32_t Sequence_FloatLowBits(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2233720368547758e18) return 0xFFFFFFFFu;
    if (value <= -9.2233720368547758e18) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

float Colour_GetChannel(uint32_t colour, int32_t channel) {
    switch (channel) {
        case 0: return static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
        case 1: return static_cast<float>(colour & 0xFF) / 255.0f;
        case 2: return static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
        case 3: return static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
        default: return 0.0f;
    }
}

// ---- The sequence table ----

namespace {

std::vector<CSequence*> g_sequenceSlots;
int32_t g_sequenceUsed = 0;
std::vector<CSequenceInstance*> g_sequenceInstanceSlots;
int32_t g_sequenceInstanceUsed = 0;

// Puts the object in the first free slot (the table doubles from 1 when full); -1 when none.
template <typename T>
int32_t SequenceTablePlace(std::vector<T*>& slots, int32_t& used, T* object) {
    if (used == static_cast<int32_t>(slots.size())) slots.resize(slots.empty() ? 1 : slots.size() * 2, nullptr);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == nullptr) {
            slots[i] = object;
            ++used;
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

template <typename T>
void SequenceTableRemove(std::vector<T*>& slots, int32_t& used, T* object) {
    auto slot = std::find(slots.begin(), slots.end(), object);
    if (slot == slots.end()) return;
    *slot = nullptr;
    --used;
}

}  // namespace

CSequence* SequenceManager::CreateSequence() {
    auto* sequence = new CSequence();
    sequence->m_index = SequenceTablePlace(g_sequenceSlots, g_sequenceUsed, sequence);
    if (sequence->m_index < 0) {
        delete sequence;
        return nullptr;
    }
    return sequence;
}

CSequenceInstance* SequenceManager::CreateInstance() {
    auto* instance = new CSequenceInstance();
    instance->m_index = SequenceTablePlace(g_sequenceInstanceSlots, g_sequenceInstanceUsed, instance);
    if (instance->m_index < 0) {
        delete instance;
        return nullptr;
    }
    return instance;
}

CSequence* SequenceManager::GetSequence(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_sequenceSlots.size())) return nullptr;
    return g_sequenceSlots[static_cast<size_t>(index)];
}

CSequenceInstance* SequenceManager::GetInstance(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_sequenceInstanceSlots.size())) return nullptr;
    return g_sequenceInstanceSlots[static_cast<size_t>(index)];
}

CSequence* SequenceManager::FindSequence(const char* name) {
    if (name == nullptr) return nullptr;
    for (CSequence* sequence : g_sequenceSlots) {
        if (sequence != nullptr && sequence->m_hasName && sequence->m_name == name) return sequence;
    }
    return nullptr;
}

bool SequenceManager::ContainsSequence(const CSequence* sequence) {
    return sequence != nullptr &&
           std::find(g_sequenceSlots.begin(), g_sequenceSlots.end(), sequence) != g_sequenceSlots.end();
}

void SequenceManager::FreeSequence(CSequence* sequence) {
    if (sequence == nullptr) return;
    SequenceTableRemove(g_sequenceSlots, g_sequenceUsed, sequence);
    delete sequence;
}

void SequenceManager::FreeInstance(CSequenceInstance* instance) {
    if (instance == nullptr) return;
    SequenceTableRemove(g_sequenceInstanceSlots, g_sequenceInstanceUsed, instance);
    delete instance;
}

void SequenceManager::FreeAll() {
    for (CSequenceInstance* instance : g_sequenceInstanceSlots) delete instance;
    for (CSequence* sequence : g_sequenceSlots) delete sequence;
    g_sequenceInstanceSlots.clear();
    g_sequenceSlots.clear();
    g_sequenceInstanceUsed = g_sequenceUsed = 0;
}

int32_t SequenceManager::SequenceCapacity() { return static_cast<int32_t>(g_sequenceSlots.size()); }
int32_t SequenceManager::InstanceCapacity() { return static_cast<int32_t>(g_sequenceInstanceSlots.size()); }

bool Sequence_Exists(int32_t index) { return SequenceManager::GetSequence(index) != nullptr; }

int32_t Sequence_FindIndex(const char* name) {
    const CSequence* sequence = SequenceManager::FindSequence(name);
    return sequence == nullptr ? -1 : sequence->m_index;
}

const char* Sequence_GetName(int32_t index) {
    const CSequence* sequence = SequenceManager::GetSequence(index);
    return sequence == nullptr || !sequence->m_hasName ? nullptr : sequence->m_name.c_str();
}

void Sequences_FreeAll() {
    SequenceManager::FreeAll();
    AnimCurve_FreeAll();
    SequenceStack_Clear();
}

namespace {

void CollectSequenceObjectIndices(const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks,
                                  std::vector<int32_t>& out, std::vector<const CSequence*>& visiting);

void CollectTrackObjectIndices(CSequenceBaseTrack* track, std::vector<int32_t>& out,
                               std::vector<const CSequence*>& visiting) {
    if (track->m_type == TRACK_TYPE_INSTANCE) {
        auto* store = static_cast<CSequenceInstanceTrack*>(track)->TypedStore();
        for (int32_t i = 0; store != nullptr && i < store->GetKeyframeCount(); ++i) {
            const CInstanceTrackKey* key = store->At(i)->FirstKey();
            if (key == nullptr || key->m_objectIndex == -1) continue;
            if (std::find(out.begin(), out.end(), key->m_objectIndex) == out.end()) out.push_back(key->m_objectIndex);
        }
    } else if (track->m_type == TRACK_TYPE_SEQUENCE) {
        auto* store = static_cast<CSequenceSequenceTrack*>(track)->TypedStore();
        for (int32_t i = 0; store != nullptr && i < store->GetKeyframeCount(); ++i) {
            const CSequenceTrackKey* key = store->At(i)->FirstKey();
            const CSequence* nested = key == nullptr ? nullptr : SequenceManager::GetSequence(key->m_sequence);
            if (nested == nullptr || std::find(visiting.begin(), visiting.end(), nested) != visiting.end()) continue;
            visiting.push_back(nested);
            CollectSequenceObjectIndices(nested->m_tracks, out, visiting);
            visiting.pop_back();
        }
    }
    CollectSequenceObjectIndices(track->m_children, out, visiting);
}

// The clip-mask track's mask and subject tracks are its children here, so walking the
// children covers them.
void CollectSequenceObjectIndices(const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks,
                                  std::vector<int32_t>& out, std::vector<const CSequence*>& visiting) {
    for (const auto& track : tracks) CollectTrackObjectIndices(track.get(), out, visiting);
}

}  // namespace

std::vector<int32_t> Sequence_GetObjectIndices(const CSequence* sequence) {
    std::vector<int32_t> out;
    if (sequence == nullptr) return out;
    std::vector<const CSequence*> visiting{sequence};
    CollectSequenceObjectIndices(sequence->m_tracks, out, visiting);
    return out;
}

// ---- The evaluation stack ----

namespace {
std::vector<const CSequenceBaseClass*> g_sequenceStack;
}

void SequenceStack_Push(const CSequenceBaseClass* entry) { g_sequenceStack.push_back(entry); }

void SequenceStack_Pop() {
    if (!g_sequenceStack.empty()) g_sequenceStack.pop_back();
}

bool SequenceStack_Contains(const CSequenceBaseClass* entry) {
    return std::find(g_sequenceStack.begin(), g_sequenceStack.end(), entry) != g_sequenceStack.end();
}

TrackPath SequenceStack_CopyPath() {
    TrackPath path;
    path.reserve(g_sequenceStack.size());
    for (const CSequenceBaseClass* entry : g_sequenceStack) path.push_back(entry->m_objectId);
    return path;
}

void SequenceStack_Clear() { g_sequenceStack.clear(); }

uint32_t TrackPath_Hash(const TrackPath& elements) {
    uint32_t hash = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        const uint32_t shift = static_cast<uint32_t>((i + 7) % 32);
        const uint32_t value = elements[i];
        hash ^= (value << (31 - shift)) | (value >> shift);
    }
    return hash;
}
