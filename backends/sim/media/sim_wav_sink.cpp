/*
 * Streams the simulated output into a WAV file through libsndfile. Opening installs WriteWav as
 * the audio sink with the file handle as its state; closing takes the sink away again. One file is
 * open at a time.
 */
#include "backends/sim/media/sim_wav_sink.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "backends/sim/sim_audio_sink.h"

namespace {

SNDFILE* wavFile = nullptr;

void WriteWav(void* state, const float* frames, size_t frameCount) {
    auto* file = static_cast<SNDFILE*>(state);
    if (frames != nullptr) {
        sf_writef_float(file, frames, sf_count_t(frameCount));
        return;
    }
    // One second of zeros, made once and written repeatedly, so a long silence needs no buffer of
    // its own length.
    static const std::vector<float> silence(size_t(SimOutputRate) * SimOutputChannels, 0.0f);
    const size_t chunk = silence.size() / SimOutputChannels;
    for (size_t done = 0; done < frameCount;) {
        const size_t count = std::min(chunk, frameCount - done);
        sf_writef_float(file, silence.data(), sf_count_t(count));
        done += count;
    }
}

}  // namespace

bool SimOpenWavSink(const std::string& path) {
    SimCloseWavSink();
    SF_INFO info{};
    info.samplerate = SimOutputRate;
    info.channels = SimOutputChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    wavFile = sf_open(path.c_str(), SFM_WRITE, &info);
    if (wavFile == nullptr) return false;
    SimAudioSink sink;
    sink.write = WriteWav;
    sink.state = wavFile;
    SimSetAudioSink(sink);
    return true;
}

void SimCloseWavSink() {
    if (wavFile == nullptr) return;
    // Must come before sf_close: replacing the sink delivers pending output to WriteWav, which
    // still needs the open file.
    SimSetAudioSink(SimAudioSink{});
    sf_close(wavFile);
    wavFile = nullptr;
}
