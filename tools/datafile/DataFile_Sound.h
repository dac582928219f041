// Descriptions and builders of the sound chunks and the audio-group files.
//
// SOND: u32 count, count offsets of 36-byte records (0 = empty slot): u32 name (text offset),
// s32 kind (100 streamed, 101 plain WAV, 102 compressed Ogg, 103 Ogg decoded at load; below 100:
// streamed when above 0), u32 word 8, u32 file name (text offset), u32 word 16, f32 volume,
// f32 pitch, s32 audio group, s32 audio-data index.
// AGRP: u32 count, count offsets of records {u32 name (text offset)}.
// AUDO: u32 count, count offsets of entries {u32 size, size bytes} (0 = no data). Offsets count
// from the start of the file, as everywhere in the game-data file.
// "audiogroup%d.dat": "FORM", u32 size, then one AUDO chunk ("AUDO", u32 size, data at byte 16)
// whose offsets count from the start of that file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

struct SoundDesc {
    bool empty = false;  // an empty slot (offset 0)
    std::string name;
    int32_t kind = 101;
    std::string fileName;
    float volume = 1.0f;
    float pitch = 1.0f;
    int32_t audioGroup = 0;
    int32_t audioIndex = -1;  // entry of the audio-data chunk (the group's file for groups above 0)
};

// One audio-data entry: bytes, or none (offset 0).
using AudioEntry = std::optional<std::vector<uint8_t>>;

// A whole "audiogroup%d.dat" file holding the entries.
std::vector<uint8_t> DataFile_BuildAudioGroupFile(const std::vector<AudioEntry>& entries);

// A RIFF/WAVE image of PCM samples (8-bit unsigned or 16-bit signed, interleaved).
std::vector<uint8_t> DataFile_WavImage(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& pcm);
// The same for 16-bit samples.
std::vector<uint8_t> DataFile_WavImage16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples);

namespace detail {
ChunkData BuildSounds(const std::vector<SoundDesc>& sounds, StringPool& pool);
ChunkData BuildAudioGroups(const std::vector<std::string>& groups, StringPool& pool);
ChunkData BuildAudio(const std::vector<AudioEntry>& entries);
}  // namespace detail

}  // namespace datafile
