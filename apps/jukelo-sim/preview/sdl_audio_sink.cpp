#include "apps/jukelo-sim/preview/sdl_audio_sink.h"

#include <SDL.h>

#include <vector>

#include "backends/sim/sim_audio_sink.h"

namespace {

constexpr Uint32 BytesPerFrame = sizeof(float) * SimOutputChannels;
// The host hands over each frame's audio after the frame; a small lead keeps
// the device from running dry between frames, a cap keeps the delay short
// when frames come faster than real time.
constexpr Uint32 LeadFrames = SimOutputRate / 20;  // 50 ms
constexpr Uint32 MaxQueuedFrames = SimOutputRate / 4;

SDL_AudioDeviceID device = 0;
std::vector<float> silence;

void Queue(const float* frames, size_t frameCount) {
    const Uint32 queued = SDL_GetQueuedAudioSize(device) / BytesPerFrame;
    if (queued + frameCount > MaxQueuedFrames) return;  // drop rather than lag
    if (queued == 0) {
        silence.assign(size_t(LeadFrames) * SimOutputChannels, 0.0f);
        SDL_QueueAudio(device, silence.data(), LeadFrames * BytesPerFrame);
    }
    if (frames == nullptr) {
        silence.assign(frameCount * SimOutputChannels, 0.0f);
        frames = silence.data();
    }
    SDL_QueueAudio(device, frames, Uint32(frameCount) * BytesPerFrame);
}

void Write(void*, const float* frames, size_t frameCount) {
    if (device != 0 && frameCount > 0) Queue(frames, frameCount);
}

}  // namespace

bool OpenSdlAudioSink() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted = {};
    wanted.freq = SimOutputRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = SimOutputChannels;
    wanted.samples = 1024;
    // No changes allowed: SDL converts whatever the device needs.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    SimSetAudioSink(SimAudioSink{Write, nullptr});
    return true;
}

void CloseSdlAudioSink() {
    SimSetAudioSink(SimAudioSink{});
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
