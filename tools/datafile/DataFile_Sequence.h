// Descriptions and builders of the SEQN (sequences) and ACRV (animation curves) chunks.
//
// ACRV: u32 0, u32 count, offsets of curve records {name, u32 0, channel count, channels}.
// Channel: {name, type, iterations, point count, points of six floats}.
// SEQN: u32 0, u32 count, offsets of sequence records (0 = empty slot). Sequence record:
// {name, playback mode, speed, speed type, length, x origin, y origin, volume}, message
// keyframes, tracks, event functions {id, name}, moment keyframes. Track record: {"TS" + model,
// name, parameter, traits, creation flag, tag count, owned-resource count, sub-track count},
// tags, owned resources ("TSAnimCurve" + a curve record of channels for each owned curve), the
// sub-tracks, then for tracks with keyframes the keyframe list, aligned to 4 from the start of
// the file ({interpolation} for real and colour tracks, count, keyframes {frame, length,
// stretch, disabled, channel count, entries}). The chunk's data starts at a multiple of 4 in
// the file. Values are written as given, so tests can describe damaged data too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

struct CurvePointDesc {
    float x = 0.0f;
    float value = 0.0f;
    float inX = 0.0f, inY = 0.0f;
    float outX = 0.0f, outY = 0.0f;
};

struct CurveChannelDesc {
    std::optional<std::string> name = std::string("curve1");
    int32_t type = 0;  // 0 linear, 1 smooth, 2 Bezier
    int32_t iterations = 16;
    std::vector<CurvePointDesc> points;
};

struct CurveDesc {
    std::optional<std::string> name;
    std::vector<CurveChannelDesc> channels;
};

// One channel entry of a keyframe; the fields the track's kind reads are written.
struct SequenceKeyDesc {
    int32_t channel = 0;
    int32_t index = -1;          // sprite, sound, sequence, object or image index; bool value
    int32_t emitterIndex = -1;   // audio
    int32_t playbackMode = 0;    // audio
    float value = 0.0f;          // real
    uint32_t colour = 0xFFFFFFFFu;  // colour
    int32_t curveIndex = -1;     // real and colour
    std::optional<CurveDesc> embeddedCurve;  // real and colour
    std::optional<std::string> text;         // string value, moment function name
    std::vector<std::string> messages;       // broadcast messages
};

struct SequenceKeyframeDesc {
    float frame = 0.0f;
    float length = 1.0f;
    bool stretch = false;
    bool disabled = false;
    std::vector<SequenceKeyDesc> channels;
};

struct SequenceTrackTagDesc {
    int32_t type = 0;       // 0 link, 1 invisible, 2 disable
    int32_t linkedId = 0;   // for links: the linked track's id within the file
};

struct SequenceTrackDesc {
    std::string model = "GraphicTrack";  // written after the "TS" prefix
    std::optional<std::string> name;
    int32_t parameter = 0;
    int32_t traits = 0;
    bool creation = false;
    std::vector<SequenceTrackTagDesc> tags;
    std::vector<CurveDesc> ownedCurves;
    std::vector<SequenceTrackDesc> subTracks;
    int32_t interpolation = 0;
    std::vector<SequenceKeyframeDesc> keyframes;
};

struct SequenceEventFunctionDesc {
    int32_t id = 0;
    std::optional<std::string> name;
};

struct SequenceDesc {
    bool empty = false;  // an empty slot (offset 0)
    std::optional<std::string> name;
    int32_t playbackMode = 0;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    float length = 60.0f;
    int32_t xOrigin = 0, yOrigin = 0;
    float volume = 1.0f;
    std::vector<SequenceKeyframeDesc> messages;  // keys carry `messages`
    std::vector<SequenceTrackDesc> tracks;
    std::vector<SequenceEventFunctionDesc> eventFunctions;
    std::vector<SequenceKeyframeDesc> moments;  // keys carry the function name in `text`
};

namespace detail {
ChunkData BuildSequences(const std::vector<SequenceDesc>& sequences, StringPool& pool);
ChunkData BuildAnimCurves(const std::vector<CurveDesc>& curves, StringPool& pool);
// One sequence record at the chunk's end (sprites embed them too).
void WriteSequenceRecord(ChunkData& chunk, const SequenceDesc& sequence, StringPool& pool);
}  // namespace detail

}  // namespace datafile
