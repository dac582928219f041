// Recorders over capture devices: 16 kHz 16-bit mono from a named device.
#include "Files/Sound/Audio_Recording.h"

#include <cstring>

#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Mixer_Device.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

constexpr int32_t kRecordingRate = 16000;

// The device name of an index, or null with the reason logged in the caller's words.
const std::string* RecordingDeviceName(int32_t device) {
    const auto& names = Audio_State().recorderNames;
    if (device < 0 || device >= static_cast<int32_t>(names.size())) return nullptr;
    return &names[static_cast<size_t>(device)];
}

}  // namespace

int32_t Audio_EnumerateRecorders() {
    auto& names = Audio_State().recorderNames;
    names.clear();
    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    while (list != nullptr && *list != '\0') {
        names.emplace_back(list);
        list += std::strlen(list) + 1;
    }
    return static_cast<int32_t>(names.size());
}

int32_t Audio_RecorderInfo(int32_t device) {
    const int32_t count = static_cast<int32_t>(Audio_State().recorderNames.size());
    if (device < 0 || device > count) {
        Console_Debug().Output("audio_get_recorder_info: device %d not available\n", device);
        return -1;
    }
    const std::string* name = RecordingDeviceName(device);
    if (name == nullptr) {
        Console_Debug().Output("audio_get_recorder_info: device %d no longer attached\n", device);
        return -1;
    }
    const DSMapPair pairs[] = {{"name", 0.0, name->c_str()},
                               {"index", static_cast<double>(device), nullptr},
                               {"data_format", 4.0, nullptr},
                               {"sample_rate", static_cast<double>(kRecordingRate), nullptr},
                               {"channels", 0.0, nullptr}};
    return DS_MapCreateFromPairs(5, pairs);
}

int32_t Audio_StartRecording(int32_t device) {
    AudioSystemState& state = Audio_State();
    const int32_t count = static_cast<int32_t>(state.recorderNames.size());
    if (device < 0 || device > count) {
        Console_Debug().Output("audio_start_recording: device %d out of range\n", device);
        return -1;
    }
    const std::string* name = RecordingDeviceName(device);
    if (name == nullptr) {
        Console_Debug().Output("audio_start_recording: device %d not available\n", device);
        return -1;
    }
    CAudioRecorder* recorder = nullptr;
    for (auto& entry : state.recorders) {
        if (entry != nullptr && entry->deviceName == *name) recorder = entry.get();
    }
    if (recorder != nullptr && recorder->recording) {
        Console_Debug().Output("audio_start_recording: device %d already recording\n", device);
        return -1;
    }
    if (recorder == nullptr) {
        ALCdevice_struct* capture = alcCaptureOpenDevice(name->c_str(), kRecordingRate, AL_FORMAT_MONO16, 32000);
        Audio_CheckError("alcCaptureOpenDevice");
        if (capture == nullptr) {
            Console_Debug().Output("audio_start_recording : Unable to open recording device '%s'\n", name->c_str());
            return -1;
        }
        size_t slot = 0;
        while (slot < state.recorders.size() && state.recorders[slot] != nullptr) ++slot;
        if (slot == state.recorders.size()) state.recorders.emplace_back();
        state.recorders[slot] = std::make_unique<CAudioRecorder>();
        recorder = state.recorders[slot].get();
        recorder->captureDevice = capture;
        recorder->deviceName = *name;
    }
    alcCaptureStart(recorder->captureDevice);
    Audio_CheckError("alcCaptureStart");
    recorder->recording = true;
    for (size_t i = 0; i < state.recorders.size(); ++i) {
        if (state.recorders[i].get() == recorder) return static_cast<int32_t>(i);
    }
    Console_Debug().Output("audio_start_recording: error finding recording device\n");
    return -1;
}

int32_t Audio_StopRecording(int32_t index) {
    auto& recorders = Audio_State().recorders;
    CAudioRecorder* recorder =
        index >= 0 && index < static_cast<int32_t>(recorders.size()) ? recorders[static_cast<size_t>(index)].get() : nullptr;
    if (recorder == nullptr || !recorder->recording) {
        Console_Debug().Output("audio_stop_recording : recorder %d is not currently recording\n", index);
        return -1;
    }
    alcCaptureStop(recorder->captureDevice);
    alcCaptureCloseDevice(recorder->captureDevice);
    delete recorder->captureDevice;
    recorders[static_cast<size_t>(index)].reset();
    return 0;
}
