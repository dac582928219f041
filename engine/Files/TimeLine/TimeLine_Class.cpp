#include "Files/TimeLine/TimeLine_Class.h"

#include "Files/IO/IO_GameFile.h"
#include "Files/Object/Object_Events.h"
#include "Files/TimeLine/TimeLine_Event.h"

namespace {

constexpr uint32_t kMomentCountOffset = 4;
constexpr uint32_t kFirstPairOffset = 8;
constexpr uint32_t kPairSize = 8;

}  // namespace

CTimeLine::~CTimeLine() {
    Clear();
}

bool CTimeLine::LoadFromChunk(const GameFileImage& file, uint32_t record) {
    Clear();
    uint32_t count = 0;
    if (!file.ReadU32(uint64_t{record} + kMomentCountOffset, count)) return false;
    const uint64_t pairs = uint64_t{record} + kFirstPairOffset;
    if (!file.Holds(pairs, uint64_t{count} * kPairSize)) return false;
    m_times.reserve(count);
    m_events.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = static_cast<uint32_t>(pairs + uint64_t{i} * kPairSize);
        const int32_t time = static_cast<int32_t>(file.U32(at));
        const uint32_t eventRecord = file.U32(at + 4);
        if (!m_times.empty() && time <= m_times.back()) {
            Clear();
            return false;
        }
        auto* event = new CEvent();
        m_times.push_back(time);
        m_events.push_back(reinterpret_cast<TimeLineSlot>(event));
        if (eventRecord != 0 && !event->LoadFromChunk(file, eventRecord)) {
            Clear();
            return false;
        }
    }
    return true;
}

void CTimeLine::InsertMoment(int32_t at, int32_t time, TimeLineSlot slot) {
    m_times.insert(m_times.begin() + at, time);
    m_events.insert(m_events.begin() + at, slot);
}

void CTimeLine::AddMoment(int32_t time, int32_t script) {
    const TimeLineSlot slot = TimeLineSlot_FromScript(script);
    if (m_times.empty() || time < m_times.front()) {
        InsertMoment(0, time, slot);
        return;
    }
    // From the last moment down to the first whose time is not greater.
    int32_t below = GetMomentCount() - 1;
    while (m_times[static_cast<size_t>(below)] > time) --below;
    if (m_times[static_cast<size_t>(below)] == time) return;
    InsertMoment(below + 1, time, slot);
}

void CTimeLine::SetMomentScript(int32_t time, int32_t script) {
    if (FindMoment(time) < 0) AddMoment(time, script);
}

void CTimeLine::DeleteMoment(int32_t time) {
    const int32_t index = FindMoment(time);
    if (index < 0) return;
    delete TimeLineSlot_Event(m_events[static_cast<size_t>(index)]);
    m_times.erase(m_times.begin() + index);
    m_events.erase(m_events.begin() + index);
}

int32_t CTimeLine::FindMoment(int32_t time) const {
    for (size_t i = 0; i < m_times.size(); ++i) {
        if (m_times[i] == time) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t CTimeLine::FirstMomentAtOrAfter(double position) const {
    for (size_t i = 0; i < m_times.size(); ++i) {
        if (m_times[i] >= position) return static_cast<int32_t>(i);
    }
    return GetMomentCount();
}

int32_t CTimeLine::LastMomentAtOrBefore(double position) const {
    for (int32_t i = GetMomentCount() - 1; i >= 0; --i) {
        if (m_times[static_cast<size_t>(i)] <= position) return i;
    }
    return -1;
}

TimeLineSlot CTimeLine::GetMomentEvent(int32_t i) const {
    if (i < 0 || i >= GetMomentCount()) return 0;
    return m_events[static_cast<size_t>(i)];
}

int32_t CTimeLine::GetMomentTime(int32_t i) const {
    if (i < 0 || i >= GetMomentCount()) return 0;
    return m_times[static_cast<size_t>(i)];
}

void CTimeLine::Clear() {
    for (TimeLineSlot& slot : m_events) {
        if (TimeLineSlot_IsScript(slot)) slot = 0;
    }
    for (TimeLineSlot slot : m_events) delete TimeLineSlot_Event(slot);
    m_events.clear();
    m_times.clear();
}

bool CTimeLine::PrepareMoments() {
    const CurrentEvent running = Event_GetCurrent();
    for (int32_t time : m_times) {
        // Code entries need no preparation of their own: the moment only names itself for
        // reports made meanwhile.
        Event_SetCurrent({EVENT_TIMELINE, time, running.objectIndex});
    }
    return true;
}
