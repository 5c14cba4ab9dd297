#include "backends/sim/sim_audio_sink.h"
#include "backends/sim/sim_audio_source.h"

float SimCatalogSample(int64_t frame) {
    // A 24-bit hash of the frame number: exact in a float, and no stretch of a
    // few frames repeats elsewhere in a file.
    uint64_t x = uint64_t(frame) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return float(x >> 40) / float(1 << 24) - 0.5f;
}

namespace {

// The library never reads past the file's length, so the signal just goes on.
size_t ReadCatalog(void*, int64_t first, float* out, size_t count) {
    for (size_t i = 0; i < count; ++i) out[i] = SimCatalogSample(first + int64_t(i));
    return count;
}

}  // namespace

SimAudioSource SimCatalogSource(int32_t lengthMs) {
    SimAudioSource source;
    source.lengthMs = lengthMs;
    source.sampleRate = SimOutputRate;
    source.channels = 1;
    source.read = ReadCatalog;
    return source;
}
