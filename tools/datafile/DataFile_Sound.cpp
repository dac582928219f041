// The SOND, AGRP and AUDO chunks, audio-group files and WAV images.
#include "tools/datafile/DataFile_Sound.h"

#include <bit>

namespace datafile {

namespace detail {

ChunkData BuildSounds(const std::vector<SoundDesc>& sounds, StringPool& pool) {
    ChunkData chunk("SOND");
    chunk.U32(static_cast<uint32_t>(sounds.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < sounds.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < sounds.size(); ++i) {
        const SoundDesc& sound = sounds[i];
        if (sound.empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "SOND", chunk.Size());
        chunk.Text(pool, sound.name);
        chunk.S32(sound.kind);
        chunk.U32(0);
        chunk.Text(pool, sound.fileName);
        chunk.U32(0);
        chunk.U32(std::bit_cast<uint32_t>(sound.volume));
        chunk.U32(std::bit_cast<uint32_t>(sound.pitch));
        chunk.S32(sound.audioGroup);
        chunk.S32(sound.audioIndex);
    }
    return chunk;
}

ChunkData BuildAudioGroups(const std::vector<std::string>& groups, StringPool& pool) {
    ChunkData chunk("AGRP");
    chunk.U32(static_cast<uint32_t>(groups.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < groups.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < groups.size(); ++i) {
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "AGRP", chunk.Size());
        chunk.Text(pool, groups[i]);
    }
    return chunk;
}

ChunkData BuildAudio(const std::vector<AudioEntry>& entries) {
    ChunkData chunk("AUDO");
    chunk.U32(static_cast<uint32_t>(entries.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < entries.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        chunk.Align4();
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "AUDO", chunk.Size());
        chunk.U32(static_cast<uint32_t>(entries[i]->size()));
        chunk.Append(*entries[i]);
    }
    return chunk;
}

}  // namespace detail

std::vector<uint8_t> DataFile_BuildAudioGroupFile(const std::vector<AudioEntry>& entries) {
    // Built as a container of one chunk, so its offsets count from the start of the file.
    detail::ChunkData audio = detail::BuildAudio(entries);
    return detail::LinkFile({&audio}, "", {});
}

std::vector<uint8_t> DataFile_WavImage(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& pcm) {
    detail::ChunkData image("RIFF");
    const uint32_t size = static_cast<uint32_t>(pcm.size());
    image.Append({'R', 'I', 'F', 'F'});
    image.U32(4 + 8 + 16 + 8 + size + (size & 1));
    image.Append({'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    image.U32(16);
    image.U16(1);
    image.U16(channels);
    image.U32(rate);
    image.U32(rate * channels * bits / 8);
    image.U16(static_cast<uint16_t>(channels * bits / 8));
    image.U16(bits);
    image.Append({'d', 'a', 't', 'a'});
    image.U32(size);
    image.Append(pcm);
    if ((size & 1) != 0) image.Append({0});
    return std::move(image.Bytes());
}

std::vector<uint8_t> DataFile_WavImage16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> pcm;
    pcm.reserve(samples.size() * 2);
    for (int16_t sample : samples) {
        pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
        pcm.push_back(static_cast<uint8_t>((static_cast<uint16_t>(sample) >> 8) & 0xFF));
    }
    return DataFile_WavImage(channels, rate, 16, pcm);
}

}  // namespace datafile
