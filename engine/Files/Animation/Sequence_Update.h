// Playing sequences: the per-frame update of a room's sequence elements, the broadcast of
// the message and moment keyframes their heads crossed, the sequences' event methods, and the
// hooks that plug all of this into the frame step and the room.
#pragma once

#include <cstdint>

class CRoom;
struct CLayerSequenceElement;

// Steps and evaluates every sequence element of the room at `frameRate` frames per second,
// then dispatches the queued messages and moments.
void SequenceManager_UpdateSequences(CRoom* room, double frameRate);
// Calls one event method of every running sequence of the room: (3, 0) step, (3, 1) step begin,
// (3, 2) step end, (7, 75) async system, (7, 76) broadcast message.
void SequenceManager_CallSequenceEvents(CRoom* room, int32_t type, int32_t number);
void SequenceEvents_DispatchMessages();
void SequenceEvents_DispatchMoments();
// The sprite messages queued by sequence-built sprites, broadcast after the step events.
void SpriteEvents_QueueMessage(const class CKeyframeBase* keyframe, int32_t owner);
void SpriteEvents_DispatchMessages();
void SpriteEvents_Clear();
// The map of the message being broadcast, -1 outside a broadcast.
int32_t SequenceEvents_EventData();

// A sequence instance for a layer element (its sequence, head and speed scale); -1 when the
// element names no sequence or the table cannot take one.
int32_t SequenceInstance_CreateForElement(CLayerSequenceElement* element);
void SequenceInstance_FreeByIndex(int32_t index);

// Registers the chunk loaders, the frame-step hooks, the room services and the preparation.
void Sequence_Install();
