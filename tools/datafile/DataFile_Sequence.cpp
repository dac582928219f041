// The SEQN and ACRV chunks.
#include "tools/datafile/DataFile_Sequence.h"

#include <bit>

namespace datafile::detail {

namespace {

void WriteFloat(ChunkData& chunk, float value) { chunk.U32(std::bit_cast<uint32_t>(value)); }

void WriteCurveChannels(ChunkData& chunk, const CurveDesc& curve, StringPool& pool) {
    chunk.U32(static_cast<uint32_t>(curve.channels.size()));
    for (const CurveChannelDesc& channel : curve.channels) {
        chunk.OptionalText(pool, channel.name);
        chunk.S32(channel.type);
        chunk.S32(channel.iterations);
        chunk.U32(static_cast<uint32_t>(channel.points.size()));
        for (const CurvePointDesc& point : channel.points) {
            for (float value : {point.x, point.value, point.inX, point.inY, point.outX, point.outY}) {
                WriteFloat(chunk, value);
            }
        }
    }
}

enum class SequenceEntryKind { Index, Audio, Real, Colour, Text, Messages, Moment };

SequenceEntryKind EntryKindOfModel(const std::string& model) {
    if (model == "AudioTrack") return SequenceEntryKind::Audio;
    if (model == "RealTrack") return SequenceEntryKind::Real;
    if (model == "ColourTrack") return SequenceEntryKind::Colour;
    if (model == "StringTrack") return SequenceEntryKind::Text;
    return SequenceEntryKind::Index;
}

void WriteKeyEntry(ChunkData& chunk, const SequenceKeyDesc& key, SequenceEntryKind kind, StringPool& pool) {
    chunk.S32(key.channel);
    switch (kind) {
        case SequenceEntryKind::Index: chunk.S32(key.index); break;
        case SequenceEntryKind::Audio:
            chunk.S32(key.index);
            chunk.S32(key.emitterIndex);
            chunk.S32(key.playbackMode);
            break;
        case SequenceEntryKind::Real:
        case SequenceEntryKind::Colour:
            if (kind == SequenceEntryKind::Real) {
                WriteFloat(chunk, key.value);
            } else {
                chunk.U32(key.colour);
            }
            chunk.U32(key.embeddedCurve ? 1 : 0);
            chunk.S32(key.curveIndex);
            if (key.embeddedCurve) WriteCurveChannels(chunk, *key.embeddedCurve, pool);
            break;
        case SequenceEntryKind::Text: chunk.OptionalText(pool, key.text); break;
        case SequenceEntryKind::Messages:
            chunk.U32(static_cast<uint32_t>(key.messages.size()));
            for (const std::string& message : key.messages) chunk.Text(pool, message);
            break;
        case SequenceEntryKind::Moment:
            chunk.U32(0);
            chunk.OptionalText(pool, key.text);
            break;
    }
}

void WriteKeyframes(ChunkData& chunk, const std::vector<SequenceKeyframeDesc>& keyframes, SequenceEntryKind kind,
                    StringPool& pool) {
    chunk.U32(static_cast<uint32_t>(keyframes.size()));
    for (const SequenceKeyframeDesc& keyframe : keyframes) {
        WriteFloat(chunk, keyframe.frame);
        WriteFloat(chunk, keyframe.length);
        chunk.U32(keyframe.stretch ? 1 : 0);
        chunk.U32(keyframe.disabled ? 1 : 0);
        chunk.U32(static_cast<uint32_t>(keyframe.channels.size()));
        for (const SequenceKeyDesc& key : keyframe.channels) WriteKeyEntry(chunk, key, kind, pool);
    }
}

bool ModelHasKeyframes(const std::string& model) {
    return model != "GroupTrack" && model != "ClipMaskTrack" && model != "ClipMask_Mask" &&
           model != "ClipMask_Subject";
}

void WriteTrack(ChunkData& chunk, const SequenceTrackDesc& track, StringPool& pool) {
    chunk.Text(pool, "TS" + track.model);
    chunk.OptionalText(pool, track.name);
    chunk.S32(track.parameter);
    chunk.S32(track.traits);
    chunk.U32(track.creation ? 1 : 0);
    chunk.U32(static_cast<uint32_t>(track.tags.size()));
    chunk.U32(static_cast<uint32_t>(track.ownedCurves.size()));
    chunk.U32(static_cast<uint32_t>(track.subTracks.size()));
    for (const SequenceTrackTagDesc& tag : track.tags) {
        chunk.S32(tag.type);
        if (tag.type == 0) chunk.S32(tag.linkedId);
    }
    for (const CurveDesc& curve : track.ownedCurves) {
        chunk.Text(pool, "TSAnimCurve");
        WriteCurveChannels(chunk, curve, pool);
    }
    for (const SequenceTrackDesc& sub : track.subTracks) WriteTrack(chunk, sub, pool);
    if (!ModelHasKeyframes(track.model)) return;
    chunk.Align4();
    const SequenceEntryKind kind = EntryKindOfModel(track.model);
    if (kind == SequenceEntryKind::Real || kind == SequenceEntryKind::Colour) chunk.S32(track.interpolation);
    WriteKeyframes(chunk, track.keyframes, kind, pool);
}

}  // namespace

void WriteSequenceRecord(ChunkData& chunk, const SequenceDesc& sequence, StringPool& pool) {
    chunk.OptionalText(pool, sequence.name);
    chunk.S32(sequence.playbackMode);
    WriteFloat(chunk, sequence.playbackSpeed);
    chunk.S32(sequence.playbackSpeedType);
    WriteFloat(chunk, sequence.length);
    chunk.S32(sequence.xOrigin);
    chunk.S32(sequence.yOrigin);
    WriteFloat(chunk, sequence.volume);
    WriteKeyframes(chunk, sequence.messages, SequenceEntryKind::Messages, pool);
    chunk.U32(static_cast<uint32_t>(sequence.tracks.size()));
    for (const SequenceTrackDesc& track : sequence.tracks) WriteTrack(chunk, track, pool);
    chunk.U32(static_cast<uint32_t>(sequence.eventFunctions.size()));
    for (const SequenceEventFunctionDesc& function : sequence.eventFunctions) {
        chunk.S32(function.id);
        chunk.OptionalText(pool, function.name);
    }
    WriteKeyframes(chunk, sequence.moments, SequenceEntryKind::Moment, pool);
}

ChunkData BuildSequences(const std::vector<SequenceDesc>& sequences, StringPool& pool) {
    ChunkData chunk("SEQN");
    chunk.MarkFileAligned();
    chunk.U32(0);
    chunk.U32(static_cast<uint32_t>(sequences.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < sequences.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < sequences.size(); ++i) {
        if (sequences[i].empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "SEQN", chunk.Size());
        WriteSequenceRecord(chunk, sequences[i], pool);
    }
    return chunk;
}

ChunkData BuildAnimCurves(const std::vector<CurveDesc>& curves, StringPool& pool) {
    ChunkData chunk("ACRV");
    chunk.U32(0);
    chunk.U32(static_cast<uint32_t>(curves.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < curves.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < curves.size(); ++i) {
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "ACRV", chunk.Size());
        chunk.OptionalText(pool, curves[i].name);
        chunk.U32(0);
        WriteCurveChannels(chunk, curves[i], pool);
    }
    return chunk;
}

}  // namespace datafile::detail
