// The simulated sound library's decoder for real files: libsndfile, which
// reads WAV and, through mpg123, MP3. It registers itself at program start.

#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/posix/posix_paths.h"
#include "backends/sim/sim_decoder.h"

struct SimDecoderFile {
    SNDFILE* sound;
    int32_t channels;
};

namespace {

// libsndfile answers a file it does not know with an error, and mpg123, which
// it uses for MPEG, is told to stay quiet by libsndfile itself; nothing here
// writes to the terminal.
SimDecoderFile* OpenFile(const char* path, SimDecodedFormat* format) {
    if (path == nullptr || format == nullptr) return nullptr;
    const std::string resolved = ResolveHostPath(path);
    SF_INFO info = {};
    SNDFILE* sound = sf_open(resolved.c_str(), SFM_READ, &info);
    if (sound == nullptr) return nullptr;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(sound);
        return nullptr;
    }
    auto* file = static_cast<SimDecoderFile*>(std::malloc(sizeof(SimDecoderFile)));
    if (file == nullptr) {
        sf_close(sound);
        return nullptr;
    }
    file->sound = sound;
    file->channels = info.channels;
    format->sampleRate = info.samplerate;
    format->channels = info.channels;
    format->frames = info.frames;
    return file;
}

int64_t ReadFrames(SimDecoderFile* file, int64_t offset, float* out, int64_t frames) {
    if (file == nullptr || out == nullptr || offset < 0 || frames <= 0) return 0;
    if (sf_seek(file->sound, offset, SEEK_SET) != offset) return 0;
    const sf_count_t got = sf_readf_float(file->sound, out, frames);
    return got < 0 ? 0 : got;
}

void CloseFile(SimDecoderFile* file) {
    if (file == nullptr) return;
    sf_close(file->sound);
    std::free(file);
}

constexpr SimDecoder SndfileDecoder = {OpenFile, ReadFrames, CloseFile};

// Registration at program start: every program that links the media parts
// decodes real files without having to ask for it.
[[maybe_unused]] const bool registered = (SimSetDecoder(&SndfileDecoder), true);

}  // namespace
