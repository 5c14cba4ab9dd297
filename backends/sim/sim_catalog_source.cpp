#include "backends/sim/sim_audio_sink.h"
#include "backends/sim/sim_audio_source.h"

uint64_t SimCatalogSeed(const char* path) {
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (const char* c = path; *c != '\0'; ++c) hash = (hash ^ uint8_t(*c)) * 0x100000001B3ull;
    return hash;
}

float SimCatalogSample(uint64_t seed, int64_t frame) {
    // A 24-bit mix of seed and frame number: exact in a float, and no stretch
    // of a few frames repeats elsewhere.
    uint64_t x = seed + uint64_t(frame) * 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return float(x >> 40) / float(1 << 24) - 0.5f;
}

namespace {

// The library never reads past the file's length, so the signal just goes on.
size_t ReadCatalog(void* state, int64_t first, float* out, size_t count) {
    const uint64_t seed = *static_cast<const uint64_t*>(state);
    for (size_t i = 0; i < count; ++i) out[i] = SimCatalogSample(seed, first + int64_t(i));
    return count;
}

void CloseCatalog(void* state) { delete static_cast<uint64_t*>(state); }

}  // namespace

SimAudioSource SimCatalogSource(const char* path, int32_t lengthMs) {
    SimAudioSource source;
    source.lengthMs = lengthMs;
    source.sampleRate = SimOutputRate;
    source.channels = 1;
    source.read = ReadCatalog;
    source.close = CloseCatalog;
    source.state = new uint64_t(SimCatalogSeed(path));
    return source;
}
