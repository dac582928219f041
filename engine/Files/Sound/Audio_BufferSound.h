// Buffer sounds, play queues and the delivery of recordings, over the game's buffer table.
#pragma once

#include <cstdint>

// 100000 + slot, or -1. A wrong format or channel kind raises a runtime error.
int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels);
// 1 when freed; 0 for an id without a buffer sound, or one still queued on a play queue.
int32_t Audio_FreeBufferSound(int32_t id);
// 200000 + slot, or -1.
int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels);
int32_t Audio_FreePlayQueue(int32_t id);
// The queue's voice id, or -1.
int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length);
