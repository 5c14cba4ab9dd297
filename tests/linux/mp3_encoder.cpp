/*
 * Encodes a generated tone to MP3 in memory and can cut the first frame off the result. EncodeMp3
 * hands libsndfile a table of callbacks that all work on one MemoryFile, passed back to them as
 * the user pointer, so the encoder's output collects in its string. WithoutFirstFrame works on the
 * finished bytes alone and finds the cut from the frame header.
 */
#include "tests/linux/mp3_encoder.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// libsndfile writing into a string.
struct MemoryFile {
    std::string bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user) { return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? file->position
                                                 : sf_count_t(file->bytes.size());
    file->position = base + offset;
    return file->position;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t left = sf_count_t(file->bytes.size()) - file->position;
    const sf_count_t got = count < left ? count : (left > 0 ? left : 0);
    std::memcpy(out, file->bytes.data() + file->position, size_t(got));
    file->position += got;
    return got;
}

// Overwrites in place after a seek back and grows the string only where the write ends past it, so
// rewriting an earlier part keeps what follows.
sf_count_t Write(const void* in, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const size_t end = size_t(file->position + count);
    if (file->bytes.size() < end) file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, in, size_t(count));
    file->position += count;
    return count;
}

sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

std::string EncodeMp3(const Mp3Encoding& encoding) {
    SF_VIRTUAL_IO io = {Length, Seek, Read, Write, Tell};
    MemoryFile file;
    SF_INFO info = {};
    info.samplerate = encoding.sampleRate;
    info.channels = encoding.channels;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sound == nullptr) throw std::runtime_error(sf_strerror(nullptr));
    int mode = encoding.variable ? SF_BITRATE_MODE_VARIABLE : SF_BITRATE_MODE_CONSTANT;
    // Has to come before the first samples are written, as the encoder is set up with the mode
    // then in force.
    sf_command(sound, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    // A tone gliding up and swelling, with a little noise: enough change for
    // a variable bit rate to vary.
    const size_t frames = size_t(int64_t(encoding.sampleRate) * encoding.milliseconds / 1000);
    std::vector<float> samples(frames * size_t(encoding.channels));
    // The fixed seed gives equal settings the same samples on each call.
    uint32_t noise = 12345;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / encoding.sampleRate;
        // The phase 220t + 200t² makes the pitch 220 + 400t Hz: 1420 Hz after 3 s. The amplitude
        // stays within 0 to 0.4.
        const double tone =
            std::sin(2 * M_PI * (220 + 200 * t) * t) * (0.2 + 0.2 * std::sin(3 * t));
        for (int c = 0; c < encoding.channels; ++c) {
            // Drawn anew for each channel and scaled by 1 + c, so the two sides of a stereo file
            // differ.
            noise = noise * 1664525u + 1013904223u;
            samples[i * size_t(encoding.channels) + size_t(c)] =
                float(tone + (double(noise >> 8) / double(1 << 24) - 0.5) * 0.05 * (1 + c));
        }
    }
    sf_writef_float(sound, samples.data(), sf_count_t(frames));
    // Closing flushes what the encoder still holds through the callbacks, so the bytes are
    // complete only after it.
    sf_close(sound);
    return file.bytes;
}

std::string WithoutFirstFrame(const std::string& mp3) {
    // The frame's size from its header, layer III: samples / 8 * bit rate /
    // sample rate, plus the padding byte.
    static const int mpeg1Kbps[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                    112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2Kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[] = {44100, 48000, 32000};
    const auto* h = reinterpret_cast<const uint8_t*>(mp3.data());
    if (mp3.size() < 4 || h[0] != 0xFF) throw std::invalid_argument("no frame at the start");
    const int version = (h[1] >> 3) & 3;
    const bool mpeg1 = version == 3;
    const int kbps = (mpeg1 ? mpeg1Kbps : mpeg2Kbps)[h[2] >> 4];
    const int rate = rates[(h[2] >> 2) & 3] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    // At 128 kbit/s and 44100 Hz, MPEG-1 gives 144 * 128000 / 44100 = 417 bytes, or 418 with
    // padding.
    const size_t size = size_t((mpeg1 ? 144 : 72) * kbps * 1000 / rate + ((h[2] >> 1) & 1));
    return mp3.substr(size);
}
