/*
 * Synthesizes short sounds as float samples and writes them out through libsndfile. The sample
 * loops shape one shared voice with an envelope and return a whole vector, which a common writer
 * saves in the format and channel count asked for. MP3 bytes take a detour through a scratch file
 * that is read back and then removed, whether or not the encoding worked.
 */
#include "apps/jukelo-sim/demo/demo_audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A soft bell-like voice: the tone with a quieter octave.
double Voice(double hz, double t) {
    // The sum stays within 1.25 either way, so callers scale it down to keep samples inside -1 to
    // 1.
    return std::sin(2 * Pi * hz * t) + 0.25 * std::sin(4 * Pi * hz * t);
}

bool WriteFrames(const std::string& path, int format, int channels,
                 const std::vector<float>& data) {
    SF_INFO info = {};
    info.samplerate = DemoSampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    // libsndfile counts frames here, not samples: four seconds of stereo are 352800 floats but
    // 176400 frames.
    const sf_count_t frames = sf_count_t(data.size()) / channels;
    const bool written = sf_writef_float(file, data.data(), frames) == frames;
    // The close comes first in the condition so that the handle is released even after a short
    // write.
    return sf_close(file) == 0 && written;
}

}  // namespace

std::vector<float> DemoChordTrack(double rootHz, double seconds) {
    const size_t frames = size_t(seconds * DemoSampleRate);
    std::vector<float> out(frames * 2);
    const double beat = 0.5;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / DemoSampleRate;
        // A fourth up is the ratio 4/3: a root of 261.63 Hz moves to 348.84.
        const double root = t < seconds / 2 ? rootHz : rootHz * 4.0 / 3.0;
        const double inBeat = std::fmod(t, beat);
        // The attack reaches full level after 5 ms, then the decay leaves about 0.22 of it by the
        // end of the half-second beat.
        const double swell = std::exp(-3.0 * inBeat) * std::min(1.0, inBeat * 200.0);
        // Fade in and out over a tenth of a second so tracks join without clicks.
        const double edge = std::min({1.0, t * 10.0, (seconds - t) * 10.0});
        const double third = Voice(root * 1.25, t), fifth = Voice(root * 1.5, t);
        const double base = Voice(root, t);
        const double level = 0.12 * swell * edge;
        // The channels swap the weights of third and fifth for some width. Even at full swell a
        // sample stays below 0.12 * 1.25 * 2.3 = 0.345.
        out[i * 2] = float(level * (base + 0.8 * third + 0.5 * fifth));
        out[i * 2 + 1] = float(level * (base + 0.5 * third + 0.8 * fifth));
    }
    return out;
}

std::vector<float> DemoRadioTone(double toneHz, double seconds) {
    const size_t frames = size_t(seconds * DemoSampleRate);
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / DemoSampleRate;
        // Swings between 0.5 and 1 twice a second.
        const double tremolo = 0.75 + 0.25 * std::sin(2 * Pi * 2.0 * t);
        out[i] = float(0.3 * tremolo * Voice(toneHz, t));
    }
    return out;
}

std::string EncodeDemoMp3(const std::vector<float>& stereo, const std::string& scratchPath) {
    if (!WriteFrames(scratchPath, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, stereo)) {
        std::remove(scratchPath.c_str());
        return "";
    }
    std::ifstream file(scratchPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    file.close();
    std::remove(scratchPath.c_str());
    return bytes.str();
}

bool WriteDemoWav(const std::vector<float>& mono, const std::string& path) {
    return WriteFrames(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, mono);
}
