// Mixer buffers made from PCM bytes or from a RIFF/WAVE image in memory. Neither copies the
// samples: the buffer points into the caller's memory.
#include <cstring>

#include "Files/Sound/Mixer_AL.h"

namespace {

// Reads the image from front to back; every read checks what is left.
class WavImageReader {
public:
    WavImageReader(const uint8_t* data, int32_t length)
        : m_data(data), m_left(length > 0 ? static_cast<uint32_t>(length) : 0) {}

    bool Tag(char out[4]) { return Bytes(out, 4); }
    bool U16(uint16_t* out) {
        uint8_t bytes[2];
        if (!Bytes(bytes, 2)) return false;
        *out = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        return true;
    }
    bool U32(uint32_t* out) {
        uint8_t bytes[4];
        if (!Bytes(bytes, 4)) return false;
        *out = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
               (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        return true;
    }
    bool Skip(uint32_t count) {
        if (count > m_left) return false;
        m_data += count;
        m_left -= count;
        return true;
    }
    const uint8_t* Here() const { return m_data; }
    uint32_t Left() const { return m_left; }
    bool AtEnd() const { return m_left == 0; }

private:
    bool Bytes(void* out, uint32_t count) {
        if (count > m_left) return false;
        std::memcpy(out, m_data, count);
        return Skip(count);
    }

    const uint8_t* m_data;
    uint32_t m_left;
};

struct WavFormatChunk {
    bool seen = false;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

// The "fmt " body; false ends the read (too short, not PCM, or past the end).
bool WavReadFormat(WavImageReader& reader, uint32_t size, WavFormatChunk* format) {
    if (size < 16) return false;
    uint16_t tag = 0, blockAlign = 0;
    uint32_t byteRate = 0;
    if (!reader.U16(&tag) || !reader.U16(&format->channels) || !reader.U32(&format->sampleRate) ||
        !reader.U32(&byteRate) || !reader.U16(&blockAlign) || !reader.U16(&format->bitsPerSample)) {
        return false;
    }
    if (tag != 1) return false;
    if (!reader.Skip(size - 16)) return false;
    format->seen = true;
    return true;
}

}  // namespace

ALuint alCreateBufferFromPcm(const void* data, int32_t bytes, int32_t channels, int32_t bits, float frequency) {
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) return 0;
    ALenum format = 0;
    if (channels == 1 && bits == 8) format = AL_FORMAT_MONO8;
    else if (channels == 1 && bits == 16) format = AL_FORMAT_MONO16;
    else if (channels == 2 && bits == 8) format = AL_FORMAT_STEREO8;
    else if (channels == 2 && bits == 16) format = AL_FORMAT_STEREO16;
    if (format == 0) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    alBufferData(id, format, data, bytes, static_cast<int32_t>(frequency));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    return id;
}

ALuint alCreateBufferFromWav(const void* data, int32_t length) {
    if (data == nullptr) return 0;
    WavImageReader reader(static_cast<const uint8_t*>(data), length);
    char tag[4];
    uint32_t riffSize = 0;
    if (!reader.Tag(tag) || std::memcmp(tag, "RIFF", 4) != 0) return 0;
    if (!reader.U32(&riffSize)) return 0;
    if (!reader.Tag(tag) || std::memcmp(tag, "WAVE", 4) != 0) return 0;
    WavFormatChunk format;
    while (!reader.AtEnd()) {
        uint32_t size = 0;
        if (!reader.Tag(tag) || !reader.U32(&size)) return 0;
        if (std::memcmp(tag, "fmt ", 4) == 0) {
            if (!WavReadFormat(reader, size, &format)) return 0;
        } else if (std::memcmp(tag, "data", 4) == 0) {
            if (!format.seen || size > reader.Left() || size > 0x7FFFFFFFu) return 0;
            return alCreateBufferFromPcm(reader.Here(), static_cast<int32_t>(size), format.channels,
                                         format.bitsPerSample, static_cast<float>(format.sampleRate));
        } else if (!reader.Skip(size)) {
            return 0;
        }
        if ((size & 1) != 0 && !reader.Skip(1)) return 0;
    }
    return 0;
}
