/*
 * Makes a short sine tone by encoding it to a temporary file and reading the bytes back. ToneMp3
 * and ToneWav each encode on first use and keep the bytes until the process ends. Mp3File and
 * TitledMp3 put ID3 bytes around that stored MP3 tone.
 */
#include "tests/linux/audio_fixture.h"

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tests/support/id3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

std::string Encode(int format, int milliseconds) {
    TempDir dir;
    const std::string path = (dir.path() / "tone").string();
    SF_INFO info = {};
    info.samplerate = ToneSampleRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error(sf_strerror(nullptr));
    // The cast comes before the multiplication, so the product is a size_t: 44100 * 500 / 1000
    // gives 22050 samples for the MP3.
    std::vector<float> samples(size_t(ToneSampleRate) * milliseconds / 1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.4f * std::sin(float(i) * 2.0f * 3.14159265f * 440.0f / ToneSampleRate);
    sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    // Closing finishes the encoded file, so it has to come before the read.
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

const std::string& ToneMp3() {
    static const std::string bytes = Encode(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, ToneMp3Ms);
    return bytes;
}

const std::string& ToneWav() {
    static const std::string bytes = Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, ToneWavMs);
    return bytes;
}

std::string Mp3File(const std::string& id3v2, const std::string& id3v1) {
    return id3v2 + ToneMp3() + id3v1;
}

std::string TitledMp3(const std::string& title) {
    return Mp3File(id3::Tag(3, id3::Frame(3, "TIT2", id3::Text(0, title))));
}
