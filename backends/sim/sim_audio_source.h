#pragma once

// What one stream of the simulated sound library plays: a source of frames,
// either synthesized for an in-memory catalog file or decoded from a real one.

#include <cstddef>
#include <cstdint>

struct SimAudioSource {
    int32_t lengthMs = 0;
    int32_t sampleRate = 0;
    int32_t channels = 0;
    // Reads up to `count` frames starting at frame `first` as interleaved
    // floats; gives the number read (fewer at the end).
    size_t (*read)(void* state, int64_t first, float* out, size_t count) = nullptr;
    void (*close)(void* state) = nullptr;
    void* state = nullptr;
};

// The deterministic signal of a catalog file: mono at the output rate, a
// value in [-0.5, 0.5) for every frame that depends on the file's path and the
// frame number, so a recording shows exactly which part of which file played.
uint64_t SimCatalogSeed(const char* path);
float SimCatalogSample(uint64_t seed, int64_t frame);
// The source keeps its seed in `state`, owned by the source.
SimAudioSource SimCatalogSource(const char* path, int32_t lengthMs);
