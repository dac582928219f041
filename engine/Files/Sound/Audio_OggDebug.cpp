// The sync-group debug view, drawn by the debug overlay while its sync flag is on: the group
// count, and for the group chosen by audio_sync_group_debug its queue and members.
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_OggSync.h"
#include "Files/Sound/Mixer_Render.h"

namespace {

constexpr uint32_t kOggDebugWhite = 0xFFFFFFFFu;
constexpr uint32_t kOggDebugBlack = 0xFF000000u;
constexpr float kOggDebugX = 10.0f;
constexpr float kOggDebugTop = 100.0f;
constexpr float kOggDebugBoxWidth = 100.0f;
constexpr float kOggDebugBoxStep = 105.0f;

}  // namespace

void COggAudio::DrawDebug() {
    const float line = float(DebugOverlay_LineHeight());
    float y = kOggDebugTop;
    COggSyncGroup* group = SyncGroupAt(m_debugSyncGroup);
    if (group == nullptr) {
        DebugOverlay_DrawTextOutlined(kOggDebugX, y, kOggDebugBlack, kOggDebugWhite, "Audio Sync Count %d",
                                      m_syncHighWater);
        return;
    }
    group->mutex.Lock();
    DebugOverlay_DrawTextOutlined(kOggDebugX, y, kOggDebugBlack, kOggDebugWhite,
                                  "Audio Sync Count %d Debug %d, %d channels, %d fails", m_syncHighWater,
                                  m_debugSyncGroup, group->memberCount, group->starvationCount);
    y += line;
    ALint queued = 0;
    if (group->source != 0) alGetSourcei(group->source, AL_BUFFERS_QUEUED, &queued);
    float x = kOggDebugX;
    for (ALint i = 0; i < queued; ++i, x += kOggDebugBoxStep) {
        DebugOverlay_DrawRect(x, y, kOggDebugBoxWidth, line, kOggDebugWhite);
    }
    DebugOverlay_DrawTextOutlined(x, y, kOggDebugBlack, kOggDebugWhite, "%d buffers queued", int32_t(queued));
    for (size_t i = 0; i < group->channels.size(); ++i) {
        const SOggChannel* channel = group->channels[i].get();
        if (channel == nullptr) continue;
        y += line;
        const CSoundAsset* sound = channel->sound;
        const vorbis_info* info = channel->info;
        DebugOverlay_DrawTextOutlined(
            kOggDebugX, y, kOggDebugBlack, kOggDebugWhite, "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)",
            int32_t(i), sound != nullptr ? sound->fileName.c_str() : "NULL",
            static_cast<long long>(sound != nullptr ? sound->oggSize : 0), info != nullptr ? info->channels : 0,
            info != nullptr ? int32_t(info->rate) : 0, static_cast<long long>(channel->length),
            static_cast<long long>(channel->readPosition));
    }
    group->mutex.Unlock();
}

void Audio_DrawDebugOverlay() { ALu_DrawDebugOverlay(); }

void Audio_DrawSyncDebugOverlay() { Audio_Ogg().DrawDebug(); }
