// CEvent: the holder of one event's code, shared by object event handlers and timeline moments.
//
// Game-data records it reads (offsets from the start of the file, 0 = none):
// - a timeline moment's event record: the word at byte 4 is the offset of its action record;
// - an action record: the word at byte 32 is the code index of the handler's code.
// Object event records list their action records themselves (the object loader reads them)
// and hand the first one to LoadFromAction.
#pragma once

#include <cstdint>

class CCode;
class CInstance;
class GameFileImage;

class CEvent {
  public:
    CEvent() = default;
    // The event's code entry is its own: it goes with the event.
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Reads a timeline moment's event record. False when the record or its action record lies
    // outside the file.
    bool LoadFromChunk(const GameFileImage& file, uint32_t eventRecord);
    // Takes the code index of an action record (0: no action, the event keeps no code). A code
    // entry is made only while the game has code entries (bytecode or compiled code) and the
    // index is not -1. False when the record lies outside the file.
    bool LoadFromAction(const GameFileImage& file, uint32_t actionRecord);
    // Gives the event the code entry of a code index (-1 or no code entries in use: none).
    void SetCodeIndex(int32_t codeIndex);

    // Runs the code for self and other with `argument_relative` reading 0, and restores it
    // afterwards (also when a script exception passes through). False when the run failed.
    bool Execute(CInstance* self, CInstance* other);

    CCode* m_code = nullptr;     // null when the event has no code
    int32_t m_objectIndex = -1;  // the object that defined the handler; -1 for timeline moments
};

// The `argument_relative` flag of the builtin variables: the relative flag of the running
// action. Every event runs with it clear.
bool Event_GetArgumentRelative();
void Event_SetArgumentRelative(bool relative);
