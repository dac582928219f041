// Recording devices: the capture devices' names, recorder records and their start and stop.
#pragma once

#include <cstdint>

// Refills the device-name table from the mixer's capture list; the number of names.
int32_t Audio_EnumerateRecorders();
// A new map {"name", "index", "data_format", "sample_rate", "channels"} for a device, or -1.
int32_t Audio_RecorderInfo(int32_t device);
// The recorder's index, or -1.
int32_t Audio_StartRecording(int32_t device);
// 0, or -1 for a recorder that is not recording.
int32_t Audio_StopRecording(int32_t recorder);
