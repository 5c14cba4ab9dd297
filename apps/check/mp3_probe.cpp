#include "apps/check/mp3_probe.h"

#include <cstdint>
#include <cstring>

#include "backends/sim/sim_decoder.h"
#include "library/mp3_frames.h"

struct SimDecoderFile {
    int64_t frames;
    int32_t channels;
};

namespace {

// Every file the frame reader takes for a track, whatever its name; anything
// else (a wave among them) is none of this probe's.
SimDecoderFile* Open(const char* path, SimDecodedFormat* format) {
    const Mp3Facts facts = ReadMp3File(path);
    if (facts.verdict != Mp3Verdict::Track) return nullptr;
    *format = {facts.sampleRate, facts.channels, facts.samples};
    return new SimDecoderFile{facts.samples, facts.channels};
}

int64_t Read(SimDecoderFile* file, int64_t offset, float* out, int64_t frames) {
    if (offset >= file->frames) return 0;
    const int64_t count = frames < file->frames - offset ? frames : file->frames - offset;
    std::memset(out, 0, size_t(count) * size_t(file->channels) * sizeof(float));
    return count;
}

void Close(SimDecoderFile* file) { delete file; }

constexpr SimDecoder Probe = {Open, Read, Close};

}  // namespace

void UseMp3Probe() { SimSetDecoder(&Probe); }
