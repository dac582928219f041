// SDL2 audio output and capture.
#include "layers/audio/Audio_Sdl.h"

#include <SDL.h>

#include <mutex>

namespace {

struct AudioSdlClient {
    AudioSdlRenderCallback render = nullptr;
    AudioSdlCaptureCallback capture = nullptr;
    void* user = nullptr;
    int32_t channels = 0;
};

// The clients of the open devices, by device id; SDL's callbacks get the client pointer.
std::mutex g_audioSdlLock;
int32_t g_audioSdlUsers = 0;

bool AudioSdlAcquire(std::string* error) {
    std::lock_guard<std::mutex> hold(g_audioSdlLock);
    if (g_audioSdlUsers == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) *error = SDL_GetError();
        return false;
    }
    ++g_audioSdlUsers;
    return true;
}

void AudioSdlRelease() {
    std::lock_guard<std::mutex> hold(g_audioSdlLock);
    if (g_audioSdlUsers > 0 && --g_audioSdlUsers == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::mutex g_audioSdlClientsLock;
std::vector<std::pair<uint32_t, AudioSdlClient*>> g_audioSdlClients;

void AudioSdlKeepClient(uint32_t device, AudioSdlClient* client) {
    std::lock_guard<std::mutex> hold(g_audioSdlClientsLock);
    g_audioSdlClients.emplace_back(device, client);
}

AudioSdlClient* AudioSdlTakeClient(uint32_t device) {
    std::lock_guard<std::mutex> hold(g_audioSdlClientsLock);
    for (auto it = g_audioSdlClients.begin(); it != g_audioSdlClients.end(); ++it) {
        if (it->first == device) {
            AudioSdlClient* client = it->second;
            g_audioSdlClients.erase(it);
            return client;
        }
    }
    return nullptr;
}

void AudioSdlRenderThunk(void* user, Uint8* stream, int length) {
    const AudioSdlClient* client = static_cast<const AudioSdlClient*>(user);
    const int32_t frameBytes = static_cast<int32_t>(sizeof(float)) * client->channels;
    client->render(client->user, reinterpret_cast<float*>(stream), length / frameBytes);
}

void AudioSdlCaptureThunk(void* user, Uint8* stream, int length) {
    const AudioSdlClient* client = static_cast<const AudioSdlClient*>(user);
    client->capture(client->user, reinterpret_cast<const float*>(stream), length / static_cast<int>(sizeof(float)));
}

// Channel counts the mixer has a float layout for; others are opened as stereo.
bool AudioSdlMixerCanRender(int channels) {
    return channels == 1 || channels == 2 || channels == 4 || channels == 6 || channels == 7 || channels == 8;
}

}  // namespace

uint32_t AudioSdl_OpenOutput(int32_t wantedFrequency, AudioSdlRenderCallback callback, void* user,
                             AudioSdlOutputFormat* obtained, std::string* error) {
    if (!AudioSdlAcquire(error)) return 0;
    AudioSdlClient* client = new AudioSdlClient{callback, nullptr, user, 0};
    SDL_AudioSpec wanted{};
    wanted.freq = wantedFrequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = AudioSdlRenderThunk;
    wanted.userdata = client;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device != 0 && !AudioSdlMixerCanRender(have.channels)) {
        SDL_CloseAudioDevice(device);
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device == 0) {
        if (error != nullptr) *error = SDL_GetError();
        delete client;
        AudioSdlRelease();
        return 0;
    }
    client->channels = have.channels;
    AudioSdlKeepClient(device, client);
    obtained->frequency = have.freq;
    obtained->channels = have.channels;
    return device;
}

void AudioSdl_PauseOutput(uint32_t device, bool paused) { SDL_PauseAudioDevice(device, paused ? 1 : 0); }

void AudioSdl_CloseOutput(uint32_t device) {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    delete AudioSdlTakeClient(device);
    AudioSdlRelease();
}

std::vector<std::string> AudioSdl_CaptureDeviceNames() {
    std::vector<std::string> names;
    if (!AudioSdlAcquire(nullptr)) return names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        if (name != nullptr) names.emplace_back(name);
    }
    AudioSdlRelease();
    return names;
}

uint32_t AudioSdl_OpenCapture(const char* name, int32_t frequency, AudioSdlCaptureCallback callback, void* user,
                              std::string* error) {
    if (!AudioSdlAcquire(error)) return 0;
    AudioSdlClient* client = new AudioSdlClient{nullptr, callback, user, 1};
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = AudioSdlCaptureThunk;
    wanted.userdata = client;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(name, 1, &wanted, &have, 0);
    if (device == 0) {
        if (error != nullptr) *error = SDL_GetError();
        delete client;
        AudioSdlRelease();
        return 0;
    }
    AudioSdlKeepClient(device, client);
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void AudioSdl_CloseCapture(uint32_t device) { AudioSdl_CloseOutput(device); }
