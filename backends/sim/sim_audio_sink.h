#pragma once

// Where the simulated sound library's output goes. The library mixes every
// playing stream into one timeline that follows the host's clock and hands
// each processed frame's share to the sink.

#include <cstddef>
#include <cstdint>

inline constexpr int32_t SimOutputRate = 48000;  // frames per second
inline constexpr int32_t SimOutputFramesPerMs = SimOutputRate / 1000;
inline constexpr int SimOutputChannels = 2;

struct SimAudioSink {
    // Takes `frameCount` interleaved stereo frames; `frames` is none for a
    // stretch of silence. A sink without `write` takes nothing, and then the
    // library decodes nothing for it.
    void (*write)(void* state, const float* frames, size_t frameCount) = nullptr;
    void* state = nullptr;
};

// The null sink is the default. Setting a sink first delivers what is pending
// to the old one.
void SimSetAudioSink(const SimAudioSink& sink);
