#include "apps/check/mp3_probe.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "backends/sim/sim_decoder.h"

struct SimDecoderFile {
    int64_t frames;
    int channels;
};

namespace {

// The frame walk stops after this many bytes without a frame.
constexpr size_t MaxGap = 64 * 1024;

struct FrameHeader {
    int sampleRate = 0;
    int channels = 0;
    int samples = 0;  // per frame
    size_t size = 0;  // bytes, header included
};

bool ReadHeader(const uint8_t* at, FrameHeader& frame) {
    if (at[0] != 0xFF || (at[1] & 0xE0) != 0xE0) return false;
    const int version = (at[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    const int layer = (at[1] >> 1) & 3;    // 1: layer III
    const int bitrateIndex = at[2] >> 4;
    const int rateIndex = (at[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    static const int bitratesV1[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
    static const int bitratesV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int bitrate = (mpeg1 ? bitratesV1 : bitratesV2)[bitrateIndex] * 1000;
    frame.sampleRate = rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    frame.samples = mpeg1 ? 1152 : 576;
    frame.size = size_t(frame.samples / 8 * bitrate / frame.sampleRate + ((at[2] >> 1) & 1));
    frame.channels = (at[3] >> 6) == 3 ? 1 : 2;
    return frame.size > 4;
}

SimDecoderFile* Open(const char* path, SimDecodedFormat* format) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);

    size_t at = 0;
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0)
        at = 10 + ((size_t(bytes[6] & 0x7F) << 21) | (size_t(bytes[7] & 0x7F) << 14) |
                   (size_t(bytes[8] & 0x7F) << 7) | size_t(bytes[9] & 0x7F));
    int64_t frames = 0;
    FrameHeader first, frame;
    size_t gap = 0;
    while (at + 4 <= bytes.size() && gap < MaxGap) {
        if (!ReadHeader(&bytes[at], frame) || at + frame.size > bytes.size() + frame.size / 2) {
            ++at;
            ++gap;
            continue;
        }
        if (frames == 0) first = frame;
        frames += frame.samples;
        at += frame.size;
        gap = 0;
    }
    // One lone frame header is as likely chance bytes as audio.
    if (frames < 2 * first.samples || first.sampleRate == 0) return nullptr;
    format->sampleRate = first.sampleRate;
    format->channels = first.channels;
    format->frames = frames;
    return new SimDecoderFile{frames, first.channels};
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
