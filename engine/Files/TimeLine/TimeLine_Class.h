// CTimeLine: a timeline's moments, each a step count with the code to run when an instance's
// timeline position passes it.
//
// The moment times ascend and no two are equal. Each moment has one slot: a CEvent (code from
// the game data, owned by the timeline), a script added at run time stored as the odd value
// 2 x script index + 1 (told apart from an event's address by its low bit), or 0 for no code.
//
// Timeline record in the game data (offsets from the start of the file): the name's text
// offset, the u32 moment count at byte 4, then that many pairs {u32 time, u32 offset of the
// moment's event record (0 = no event)} from byte 8.
#pragma once

#include <cstdint>
#include <vector>

class CEvent;
class GameFileImage;

using TimeLineSlot = uintptr_t;

// A slot holding a script; the script's index is the slot shifted right by one.
inline bool TimeLineSlot_IsScript(TimeLineSlot slot) {
    return (slot & 1u) != 0;
}
inline TimeLineSlot TimeLineSlot_FromScript(int32_t script) {
    return static_cast<TimeLineSlot>(static_cast<uint32_t>(script)) * 2u + 1u;
}
inline int32_t TimeLineSlot_Script(TimeLineSlot slot) {
    return static_cast<int32_t>(slot >> 1);
}
// The slot's event, or null for a script slot or an empty one.
inline CEvent* TimeLineSlot_Event(TimeLineSlot slot) {
    return TimeLineSlot_IsScript(slot) ? nullptr : reinterpret_cast<CEvent*>(slot);
}

class CTimeLine {
  public:
    CTimeLine() = default;
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // Replaces the moments with those of a timeline record. False (the timeline left empty)
    // when the record, a pair or an event record lies outside the file, or when the times do
    // not ascend.
    bool LoadFromChunk(const GameFileImage& file, uint32_t record);

    // Inserts a moment running the script at the place that keeps the times ascending; nothing
    // changes when a moment already has that time.
    void AddMoment(int32_t time, int32_t script);
    // Used when adding a script at a time that may already have a moment: the moment exists
    // afterwards. A moment that exists keeps its code.
    void SetMomentScript(int32_t time, int32_t script);
    // Removes the moment with exactly that time (freeing its event); otherwise nothing.
    void DeleteMoment(int32_t time);
    // Index of the moment with exactly that time, else -1.
    int32_t FindMoment(int32_t time) const;
    // 0 for an empty timeline, the moment count when the position is past the last time, else
    // the index of the first moment whose time is at least the position.
    int32_t FirstMomentAtOrAfter(double position) const;
    // -1 for an empty timeline or a position below the first time, else the index of the last
    // moment whose time is at most the position.
    int32_t LastMomentAtOrBefore(double position) const;

    int32_t GetMomentCount() const { return static_cast<int32_t>(m_times.size()); }
    // The slot of moment i, 0 outside the moments.
    TimeLineSlot GetMomentEvent(int32_t i) const;
    // The time of moment i, 0 outside the moments.
    int32_t GetMomentTime(int32_t i) const;

    // Forgets the script slots, frees every event and empties the moments.
    void Clear();
    // Sets the current event to (timeline, moment time) for each moment in turn while its event
    // is prepared; always succeeds.
    bool PrepareMoments();

  private:
    void InsertMoment(int32_t at, int32_t time, TimeLineSlot slot);

    std::vector<int32_t> m_times;
    std::vector<TimeLineSlot> m_events;
};
