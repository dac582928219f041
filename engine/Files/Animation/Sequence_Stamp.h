// The common base of the sequence objects: object kind and change stamps.
//
// A global change counter (starting at 1) hands out stamps. An object's modified stamp is the
// counter value of its last change; its checked stamp records when the modified stamp was
// last refreshed from its children, so a refresh runs at most once per counter value.
// Evaluation compares stamps to skip rebuilding what did not change.
#pragma once

#include <cstdint>

enum SequenceObjectKind : int32_t {
    SEQUENCE_KIND_SEQUENCE = 8,
    SEQUENCE_KIND_INSTANCE = 9,
    SEQUENCE_KIND_TRACK = 10,
    SEQUENCE_KIND_CURVE = 11,
    SEQUENCE_KIND_CURVE_CHANNEL = 12,
    SEQUENCE_KIND_CURVE_POINT = 13,
    SEQUENCE_KIND_KEYFRAME_STORE = 14,
    SEQUENCE_KIND_KEYFRAME = 15,
    SEQUENCE_KIND_KEY = 16,
    SEQUENCE_KIND_EVAL_NODE = 18,
};

// The global change counter's current value.
int32_t Sequence_ChangeCounter();

class CSequenceBaseClass {
public:
    explicit CSequenceBaseClass(int32_t kind);
    virtual ~CSequenceBaseClass() = default;
    CSequenceBaseClass(const CSequenceBaseClass&) = delete;
    CSequenceBaseClass& operator=(const CSequenceBaseClass&) = delete;

    // Raises the modified stamp to the newest stamp among changed children (nothing by default).
    virtual void UpdateChangeStamp() {}
    // True when the object (or, after a refresh, a child) changed after the stamp.
    bool HasChangedSince(int32_t stamp);
    // A fresh modified stamp; returns the counter's new value.
    int32_t MarkChanged();

    int32_t m_kind;
    uint32_t m_objectId;  // run-wide identity, used in track paths
    int32_t m_modified;
    int32_t m_checked;
};
