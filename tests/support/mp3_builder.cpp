#include "tests/support/mp3_builder.h"

#include <cstring>
#include <stdexcept>

namespace mp3 {

namespace {

int32_t Samples(const Stream& stream) {
    return stream.version == Version::Mpeg1 ? Mpeg1Samples : Mpeg2Samples;
}

int Index(const int32_t* values, int count, int32_t value, const char* what) {
    for (int i = 0; i < count; ++i)
        if (values[i] == value) return i;
    throw std::invalid_argument(what);
}

std::string BigEndian32(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// Writes `bytes` into `frame` at `offset`.
void Put(std::string& frame, size_t offset, const std::string& bytes) {
    if (offset + bytes.size() > frame.size()) throw std::invalid_argument("frame too small");
    frame.replace(offset, bytes.size(), bytes);
}

}  // namespace

std::string Header(const Stream& stream, bool padded) {
    static const int32_t mpeg1Kbps[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                        112, 128, 160, 192, 224, 256, 320};
    static const int32_t mpeg2Kbps[] = {0,  8,  16, 24,  32,  40,  48, 56,
                                        64, 80, 96, 112, 128, 144, 160};
    static const int32_t mpeg1Rates[] = {44100, 48000, 32000};
    static const int32_t mpeg2Rates[] = {22050, 24000, 16000};
    static const int32_t mpeg25Rates[] = {11025, 12000, 8000};
    const bool mpeg1 = stream.version == Version::Mpeg1;
    const int32_t* rates = mpeg1                              ? mpeg1Rates
                           : stream.version == Version::Mpeg2 ? mpeg2Rates
                                                              : mpeg25Rates;
    const int versionBits = mpeg1 ? 3 : stream.version == Version::Mpeg2 ? 2 : 0;
    const int bitRate = Index(mpeg1 ? mpeg1Kbps : mpeg2Kbps, 15, stream.kbps, "bit rate");
    const int rate = Index(rates, 3, stream.sampleRate, "sample rate");
    // No CRC (protection bit set), layer III.
    return {'\xFF', char(0xE0 | versionBits << 3 | 1 << 1 | 1),
            char(bitRate << 4 | rate << 2 | (padded ? 2 : 0)), char(stream.mono ? 0xC0 : 0x00)};
}

uint32_t FrameSize(const Stream& stream) {
    return uint32_t(Samples(stream) / 8 * stream.kbps * 1000 / stream.sampleRate);
}

std::string Frame(const Stream& stream, bool padded) {
    // A free-format frame has no size of its own: it gets that of 128 kbit/s.
    Stream sized = stream;
    if (sized.kbps == 0) sized.kbps = stream.version == Version::Mpeg1 ? 128 : 64;
    std::string frame(FrameSize(sized) + (padded ? 1 : 0), '\0');
    Put(frame, 0, Header(stream, padded));
    return frame;
}

std::string Frames(const Stream& stream, int count) {
    // Bytes per frame in 1/sampleRate units: a frame is padded where the
    // whole bytes so far fall behind the bit rate.
    const int64_t exact = int64_t(Samples(stream)) / 8 * stream.kbps * 1000;
    int64_t owed = 0;
    std::string frames;
    for (int i = 0; i < count; ++i) {
        owed += exact % stream.sampleRate;
        const bool padded = owed >= stream.sampleRate;
        if (padded) owed -= stream.sampleRate;
        frames += Frame(stream, padded);
    }
    return frames;
}

std::string XingFrame(const Stream& stream, const char* name, uint32_t frames, int delay,
                      int padding) {
    std::string frame = Frame(stream);
    const bool mpeg1 = stream.version == Version::Mpeg1;
    const size_t at = 4 + (mpeg1 ? (stream.mono ? 17 : 32) : (stream.mono ? 9 : 17));
    // Flags: frames, bytes, table of contents (the bytes and the table are
    // written as zeros).
    Put(frame, at,
        std::string(name, 4) + BigEndian32(0x7) + BigEndian32(frames) +
            BigEndian32(uint32_t(frame.size()) * frames));
    if (delay >= 0) {
        std::string lame = "LAME3.100" + std::string(12, '\0');
        lame += char(delay >> 4);
        lame += char((delay & 0x0F) << 4 | padding >> 8);
        lame += char(padding & 0xFF);
        Put(frame, at + 16 + 100, lame);
    }
    return frame;
}

std::string VbriFrame(const Stream& stream, uint32_t frames) {
    std::string frame = Frame(stream);
    // Version 1, delay, quality, then bytes and frames.
    Put(frame, 4 + 32,
        std::string("VBRI\0\x01\x04\x40\0\x4B", 10) + BigEndian32(uint32_t(frame.size()) * frames) +
            BigEndian32(frames));
    return frame;
}

std::string TrackOfLength(int32_t lengthMs) {
    const Stream cd;
    // The first whole sample at or past the length: the reader's length in
    // milliseconds, cut to whole ones, is then exactly `lengthMs`.
    const int64_t samples = (int64_t(lengthMs) * cd.sampleRate + 999) / 1000;
    const int64_t frames = samples > 0 ? (samples + Mpeg1Samples - 1) / Mpeg1Samples : 1;
    const int padding = int(frames * Mpeg1Samples - samples);
    return XingFrame(cd, "Info", uint32_t(frames), 0, padding) + Frame(cd);
}

std::string TrackOfSize(size_t size, char fill) {
    const Stream smallest{Version::Mpeg1, 48000, 32, false};
    std::string bytes = Frames(smallest, 2);
    if (size < bytes.size()) throw std::invalid_argument("track too small for two frames");
    bytes.resize(size, fill);
    return bytes;
}

}  // namespace mp3
