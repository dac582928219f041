// Reading sequences from the game-data file.
//
// SEQN: u32 (not read), u32 count n, n file offsets of sequence records (0: a sequence with
// default values). Sequence record: name, playback mode, speed (f32), speed type, length (f32),
// origin x and y (i32), volume (f32), broadcast-message keyframes, tracks, event functions
// {id, name}, moment keyframes. Tracks and sub-tracks are held in the reverse of their record
// order. Track record: model name ("TS" + model), name, builtin parameter, traits, creation
// flag, tag count, owned-resource count, sub-track count, then the tags ({type, linked id for
// links}), the owned resources (texts; "TSAnimCurve" is followed by a curve record), the
// sub-tracks, and, for tracks with keyframes, the keyframe list aligned to 4 from the start of
// the file ({interpolation for real and colour tracks}, count, keyframes {frame, length,
// stretch, disabled, channel count, channel entries}).
//
// Every count, offset and text is checked; a damaged record fails the whole chunk with an error
// naming the sequence.
#pragma once

#include <cstdint>

class CSequence;
class GameFileImage;
struct GameChunk;

// Fills a sequence from the record at `offset`; false with `problem` describing the damage.
// `trackBase` is the track counter's value when the file's loading began: the file's link ids
// count from there.
bool Sequence_ReadRecord(CSequence* sequence, const GameFileImage& file, uint32_t offset, int32_t trackBase,
                         const char*& problem);
// A sequence outside the sequence table (a sprite's own), read from the record at `offset`,
// its links counted from the track counter now; null with `problem` set for a damaged record.
CSequence* Sequence_ReadStandalone(const GameFileImage& file, uint32_t offset, const char*& problem);
void Sequence_FreeStandalone(CSequence* sequence);
bool Sequence_LoadChunk(const GameFileImage& file, const GameChunk& chunk);
// The number of sequences the file held.
int32_t Sequence_FileCount();
void Sequence_RegisterLoader();
// After the game code is loaded: resolves the event-function and moment names.
bool Sequence_BindEventFunctions();
