// Change stamps of the sequence objects.
#include "Files/Animation/Sequence_Stamp.h"

namespace {
int32_t g_sequenceChangeCounter = 1;
uint32_t g_sequenceObjectIds = 0;
}

int32_t Sequence_ChangeCounter() { return g_sequenceChangeCounter; }

CSequenceBaseClass::CSequenceBaseClass(int32_t kind)
    : m_kind(kind), m_objectId(++g_sequenceObjectIds), m_modified(g_sequenceChangeCounter), m_checked(g_sequenceChangeCounter) {
    ++g_sequenceChangeCounter;
}

bool CSequenceBaseClass::HasChangedSince(int32_t stamp) {
    if (m_checked < g_sequenceChangeCounter) {
        UpdateChangeStamp();
        m_checked = g_sequenceChangeCounter;
    }
    return stamp < m_modified;
}

int32_t CSequenceBaseClass::MarkChanged() {
    m_modified = g_sequenceChangeCounter;
    return ++g_sequenceChangeCounter;
}
