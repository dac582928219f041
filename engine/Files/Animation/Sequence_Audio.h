// Audio tracks: the sounds a playing sequence starts, moves and stops.
//
// Each audio key reached through a playing sequence (its track path) gets an emitter of its own
// when the instance starts; the instance's audio map keeps, per path, that emitter, the voice
// playing on it and the direction the head had when the voice started.
#pragma once

#include <memory>
#include <vector>

#include "Files/Animation/Sequence_Object.h"

struct SequenceEvalContext;

// Walks the tracks (nested sequences, clip masks and sub-tracks too) and gives every audio key
// with a sound a new emitter. A key whose emitter cannot be made (no audio) gets no record.
void SequenceInstance_CreateAudioEmitters(CSequenceInstance* instance,
                                          const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks);
// Pauses the voices of the audio map that play.
void SequenceInstance_PauseAudio(CSequenceInstance* instance);
// When paused: clears the paused flag and resumes the voices of the audio map that are paused.
void SequenceInstance_ResumeAudio(CSequenceInstance* instance);
// Stops every voice and frees every emitter of the audio map (the instance is being freed).
void SequenceInstance_FreeAudio(CSequenceInstance* instance);
// The audio handler of the track walk: the active keyframe's keys play on their emitters at the
// node's gain, pitch and world position; the others stop.
void AudioTrack_Evaluate(const SequenceEvalContext& context, TrackEvalNode* node, const float* world,
                         CSequenceBaseTrack* track, float head, float previousHead, float direction);
