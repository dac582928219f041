// "-record" and "-playback": the frame half written or read as one 5,146-byte little-endian
// record per frame, with no header.
#include <cstdio>
#include <cstring>

#include "Files/IO/IO_InputInternal.h"

namespace {

FILE* g_inputRecordFile = nullptr;
bool g_inputRecording = false;
bool g_inputPlayback = false;

// Copies the record's fields between the frame half and the record bytes, in record order.
class CInputRecordCodec {
public:
    CInputRecordCodec(uint8_t* bytes, bool writing) : m_bytes(bytes), m_writing(writing) {}

    void Word(uint32_t& value) {
        if (m_writing) {
            for (int i = 0; i < 4; ++i) m_bytes[m_at + i] = static_cast<uint8_t>(value >> (8 * i));
        } else {
            value = 0;
            for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(m_bytes[m_at + i]) << (8 * i);
        }
        m_at += 4;
    }
    void Word(int32_t& value) {
        auto word = static_cast<uint32_t>(value);
        Word(word);
        value = static_cast<int32_t>(word);
    }
    void Bytes(uint8_t* data, size_t count) {
        if (m_writing) {
            std::memcpy(m_bytes + m_at, data, count);
        } else {
            std::memcpy(data, m_bytes + m_at, count);
        }
        m_at += count;
    }
    size_t Size() const { return m_at; }

private:
    uint8_t* m_bytes;
    bool m_writing;
    size_t m_at = 0;
};

void InputRecordFields(IOInputState& frame, CInputRecordCodec& codec) {
    codec.Word(frame.lastChar);
    for (uint32_t& c : frame.keyboardString) codec.Word(c);
    codec.Word(frame.lastKey);
    codec.Word(frame.currentKey);
    codec.Bytes(frame.keyDown, kIOKeyCount);
    codec.Bytes(frame.keyReleased, kIOKeyCount);
    codec.Bytes(frame.keyPressed, kIOKeyCount);
    for (int32_t& b : frame.mouseLastButton) codec.Word(b);
    for (int32_t& b : frame.mouseButton) codec.Word(b);
    codec.Bytes(&frame.mouseDown[0][0], sizeof(frame.mouseDown));
    codec.Bytes(&frame.mouseReleased[0][0], sizeof(frame.mouseReleased));
    codec.Bytes(&frame.mousePressed[0][0], sizeof(frame.mousePressed));
    codec.Bytes(frame.wheelUp, sizeof(frame.wheelUp));
    codec.Bytes(frame.wheelDown, sizeof(frame.wheelDown));
    codec.Word(frame.cursorScreenX);
    codec.Word(frame.cursorScreenY);
    codec.Word(frame.windowMouseX);
    codec.Word(frame.windowMouseY);
}

}  // namespace

bool IO_IsRecording() { return g_inputRecording; }
bool IO_IsPlayingBack() { return g_inputPlayback; }

void IO_OpenRecordFile(const std::string& name, bool playback) {
    if (g_inputRecordFile != nullptr) std::fclose(g_inputRecordFile);
    g_inputRecordFile = nullptr;
    g_inputRecording = false;
    g_inputPlayback = false;
    if (name.empty()) return;
    // Playback stays on when the file does not open: the frames then receive no input.
    g_inputPlayback = playback;
    g_inputRecording = !playback;
    g_inputRecordFile = std::fopen(name.c_str(), playback ? "rb" : "w+b");
    if (g_inputRecordFile != nullptr) std::setvbuf(g_inputRecordFile, nullptr, _IONBF, 0);
}

void IO_RecordFrame() {
    if (g_inputRecordFile == nullptr) return;
    uint8_t record[kIOFrameRecordBytes];
    CInputRecordCodec codec(record, true);
    InputRecordFields(IO_FrameStateForWrite(), codec);
    std::fwrite(record, 1, codec.Size(), g_inputRecordFile);
    std::fflush(g_inputRecordFile);
}

void IO_PlaybackFrame() {
    if (g_inputRecordFile == nullptr) return;
    uint8_t record[kIOFrameRecordBytes];
    if (std::fread(record, 1, sizeof(record), g_inputRecordFile) != sizeof(record)) return;  // ended or cut short
    CInputRecordCodec codec(record, false);
    IOInputState& frame = IO_FrameStateForWrite();
    InputRecordFields(frame, codec);
    // A damaged record may hold no terminator: the string always ends in the last slot.
    frame.keyboardString[kIOKeyboardStringCapacity - 1] = 0;
    // Device 0 follows the window mouse every frame, played back or live, so that mouse_x and the
    // mouse events see the recorded position.
    frame.mouseX[0] = frame.windowMouseX;
    frame.mouseY[0] = frame.windowMouseY;
}
