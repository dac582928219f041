// The mixer's audio debug view, drawn by the debug overlay while its audio flag is on: one row
// per source that has been played, with its buffers, gain, offset and queue.
#include <cstdio>

#include "Files/Debug/Debug_Overlay.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Mixer_AL.h"
#include "Files/Sound/Mixer_Render.h"

namespace {

constexpr uint32_t kMixerDebugWhite = 0xFFFFFFFFu;
constexpr uint32_t kMixerDebugOutline = 0x0FF00000u;
constexpr uint32_t kMixerDebugPaused = 0xFF00FFFFu;
constexpr uint32_t kMixerDebugStopped = 0xFF0000FFu;
constexpr uint32_t kMixerDebugBufferId = 0xFFFF0000u;
constexpr float kMixerDebugBoxWidth = 100.0f;
constexpr float kMixerDebugBoxStep = 105.0f;

uint32_t MixerDebugRowColour(ALenum state) {
    if (state == AL_PAUSED) return kMixerDebugPaused;
    if (state == AL_STOPPED) return kMixerDebugStopped;
    return kMixerDebugWhite;
}

// The audio system's voice behind a source id (voice number id - 1) is playing something.
bool MixerDebugVoiceActive(ALuint id) {
    const auto& voices = Audio_State().voices;
    const size_t index = size_t(id) - 1;
    return id > 0 && index < voices.size() && voices[index] != nullptr && voices[index]->active;
}

void MixerDebugRow(const MixerSource& source, float y, float line, int32_t w3, int32_t w5, int32_t w8) {
    const uint32_t colour = MixerDebugRowColour(source.state);
    const MixerBuffer* current = MixerDebugVoiceActive(source.id) ? source.currentBuffer : nullptr;
    float x = 10.0f;
    DebugOverlay_PrintText(x, y, colour, "%d", int32_t(source.id));
    DebugOverlay_PrintText(x + w3, y, colour, "%d", current != nullptr ? int32_t(current->id) : -1);
    DebugOverlay_PrintText(x + 2 * w3, y, colour, "%d", source.buffersProcessed);
    DebugOverlay_PrintText(x + 3 * w3, y, colour, "%d", source.buffersQueued);
    x += 4 * w3;
    DebugOverlay_PrintText(x, y, colour, "%d", int32_t(source.appliedGain * 65536.0f));
    x += w5;
    DebugOverlay_PrintText(x, y, colour, "%-10s", current != nullptr ? current->name.c_str() : "none");
    x += 2 * w8;
    DebugOverlay_PrintText(x, y, colour, "%08x", source.offset);
    x += w8;
    for (const MixerBuffer* buffer = source.queueFirst; buffer != nullptr; buffer = buffer->queueNext) {
        DebugOverlay_DrawRect(x, y, kMixerDebugBoxWidth, line, colour);
        DebugOverlay_PrintText(x + 40.0f, y, kMixerDebugBufferId, "%d", int32_t(buffer->id));
        if (buffer == source.currentBuffer && buffer->length > 0) {
            const float marker = float(source.offset) * kMixerDebugBoxWidth / float(buffer->length);
            DebugOverlay_DrawRect(x + marker, y, 1.0f, line, kMixerDebugBufferId);
        }
        x += kMixerDebugBoxStep;
    }
}

}  // namespace

void ALu_DrawDebugOverlay() {
    ALCcontext* context = alcGetCurrentContext();
    const float line = float(DebugOverlay_LineHeight());
    float y = 100.0f;
    DebugOverlay_DrawTextOutlined(10.0f, y, kMixerDebugOutline, kMixerDebugWhite, "Audio Debug!");
    y += line;
    DebugOverlay_DrawTextOutlined(10.0f, y, kMixerDebugOutline, kMixerDebugWhite, "Active Sources");
    if (context == nullptr) return;
    const int32_t w3 = DebugOverlay_TextWidth("MMM", 3);
    const int32_t w5 = DebugOverlay_TextWidth("MMMMM", 5);
    const int32_t w8 = DebugOverlay_TextWidth("MMMMMMMM", 8);
    context->mutex.Lock();
    for (const MixerSource* source = context->firstSource; source != nullptr; source = source->next) {
        if (source->state == AL_INITIAL) continue;
        y += line;
        MixerDebugRow(*source, y, line, w3, w5, w8);
    }
    context->mutex.Unlock();
}
