/*
 * Checks the simulated stream calls together with the decoder behind them. The tests write small
 * MP3 and WAV files into the game folder, open them through SimAilOpenStream, and judge the result
 * by the length the stream reports or by the sample frames that SimStreamSource and the active
 * decoder deliver. Good, damaged and undecodable files each have their turn, as do streams that
 * come from the catalog instead of the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/sim/sim_decoder.h"
#include "backends/sim/sim_sound.h"
#include "core/host_game.h"
#include "tests/linux/audio_fixture.h"
#include "tests/support/id3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

class SimAudioDecoding : public PluginTest {
protected:
    int32_t LengthOf(StreamHandle stream) {
        // Starts at -1, so a call that writes nothing cannot pass for a length of 0.
        int32_t total = -1;
        SimAilStreamMsPosition(stream, &total, nullptr);
        return total;
    }
    StreamHandle Open(const std::string& path) {
        return SimAilOpenStream(HostDigitalDriver(), path.c_str(), 0);
    }
};

TEST_F(SimAudioDecoding, OpensMp3AndWavWithTheirLengths) {
    const auto mp3 = game.WriteFile("tone.mp3", ToneMp3());
    // A tag at each end of the audio: neither may change the reported length.
    const auto tagged = game.WriteFile(
        "tagged.mp3",
        Mp3File(id3::Tag(3, id3::Frame(3, "TIT2", id3::Text(0, "T"))), id3::V1("T", "P", "A")));
    const auto wav = game.WriteFile("tone.wav", ToneWav());
    for (const auto& [path, ms] : std::vector<std::pair<std::string, int32_t>>{
             {mp3.string(), ToneMp3Ms}, {tagged.string(), ToneMp3Ms}, {wav.string(), ToneWavMs}}) {
        SCOPED_TRACE(path);
        StreamHandle stream = Open(path);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(LengthOf(stream), ms);
        SimAilCloseStream(stream);
    }
    // Every stream opened above was closed again, so an open that leaks its stream shows up here.
    EXPECT_EQ(SimOpenStreamCount(), 0);
}

TEST_F(SimAudioDecoding, RelativePathsResolveInTheGameFolderWhateverTheirCase) {
    game.WriteFile("Audio/Chat.WAV", ToneWav());
    // Differs from the written name in its separator and in the case of both parts, so a plain
    // lookup on a case-sensitive file system would miss it.
    StreamHandle stream = Open("AUDIO\\CHAT.wav");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(LengthOf(stream), ToneWavMs);
    SimAilCloseStream(stream);
}

// Whatever cannot be decoded gives no stream, and the decoders stay quiet.
TEST_F(SimAudioDecoding, UndecodableFilesGiveNoStreamQuietly) {
    // Each file fails at another point: no data, no audio, a tag with nothing playable behind it,
    // a tag that claims 0x0FFFFFFF bytes, a WAV cut inside its header, or a frame sync (FF FB)
    // with no real frame after it.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"empty.mp3", ""},
        {"text.mp3", "This is not audio at all.\n"},
        {"letters.mp3", id3::FakeAudio(5000)},
        {"zeros.mp3", std::string(5000, '\0')},
        {"tag-only.mp3", id3::Tag(3, id3::Frame(3, "TIT2", id3::Text(0, "T")))},
        {"tag-then-junk.mp3", id3::Tag(3, "") + id3::FakeAudio(4000)},
        {"huge-tag-claim.mp3", id3::TagWithDeclaredSize(3, 0x0FFFFFFF, id3::FakeAudio(900))},
        {"broken.wav", ToneWav().substr(0, 30)},
        {"sync-then-junk.mp3", "\xFF\xFB" + id3::FakeAudio(3000)},
    };
    for (const auto& [name, bytes] : files) game.WriteFile(name, bytes);

    // Both outputs are captured around the opens only. The expectations come after the capture has
    // ended, so their own messages still reach the test log.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // Collects names instead of stopping at the first, so a failure lists every file that wrongly
    // opened.
    std::vector<std::string> opened;
    for (const auto& [name, bytes] : files) {
        StreamHandle stream = Open((game.path() / name).string());
        if (stream != nullptr) {
            opened.push_back(name);
            SimAilCloseStream(stream);
        }
    }
    StreamHandle missing = Open((game.path() / "absent.mp3").string());
    const std::string printedOut = testing::internal::GetCapturedStdout();
    const std::string printedErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, std::vector<std::string>{});
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(printedErr, "");
    EXPECT_EQ(printedOut, "");
}

// Decodes the whole file behind a stream, as the sound output would.
int64_t DecodeAll(StreamHandle stream) {
    SimDecoderFile* file = nullptr;
    SimDecodedFormat format = {};
    int64_t decoded = 0;
    if (!SimStreamSource(stream, &file, &format)) return 0;
    // Room for 1024 frames; a frame holds one sample per channel.
    std::vector<float> samples(size_t(format.channels) * 1024);
    // The running total doubles as the offset of the next read, and a read of 0 frames ends the
    // loop.
    while (int64_t got = SimActiveDecoder()->read(file, decoded, samples.data(), 1024))
        decoded += got;
    return decoded;
}

TEST_F(SimAudioDecoding, DamagedMp3sOpenAndDecodeQuietly) {
    // Frames overwritten and ends cut off, in a fixed pseudo-random series:
    // whatever the decoder makes of them, it says nothing.
    std::vector<std::string> damaged;
    // The first case is damaged by hand: the bytes from one third to one half of the file are
    // replaced, and the last 100 are cut off.
    std::string overwritten = ToneMp3();
    for (size_t i = overwritten.size() / 3; i < overwritten.size() / 2; ++i)
        overwritten[i] = char(i * 7);
    damaged.push_back(overwritten.substr(0, overwritten.size() - 100));
    // A fixed seed gives the same files on every run, so a failure can be repeated. The shift
    // drops the low bits, which repeat after short periods in a generator of this kind.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < 30; ++i) {
        std::string bytes = ToneMp3();
        // Overwrites 1 to 40 bytes; the count is drawn once, before the loop.
        for (uint32_t n = next(40) + 1; n > 0; --n)
            bytes[next(uint32_t(bytes.size()))] = char(next(256));
        // The kept length is at most one byte less than the whole, so every file loses its end,
        // and it may be 0.
        damaged.push_back(bytes.substr(0, next(uint32_t(bytes.size()))));
    }
    for (size_t i = 0; i < damaged.size(); ++i)
        game.WriteFile("damaged" + std::to_string(i) + ".mp3", damaged[i]);

    testing::internal::CaptureStderr();
    for (size_t i = 0; i < damaged.size(); ++i) {
        const auto path = game.path() / ("damaged" + std::to_string(i) + ".mp3");
        // Opening or refusing are both accepted here; only output on stderr fails the test.
        if (StreamHandle stream = Open(path.string())) {
            DecodeAll(stream);
            SimAilCloseStream(stream);
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SimAudioDecoding, WholeMp3Decodes) {
    StreamHandle stream = Open(game.WriteFile("tone.mp3", ToneMp3()).string());
    ASSERT_NE(stream, nullptr);
    // Milliseconds times rate over 1000 gives frames: 500 ms at 8000 Hz would be 4000. Any frames
    // lost or added at either end would break the equality.
    EXPECT_EQ(DecodeAll(stream), ToneSampleRate * ToneMp3Ms / 1000);
    SimAilCloseStream(stream);
}

TEST_F(SimAudioDecoding, ReadsFramesFromAnyOffset) {
    const auto path = game.WriteFile("tone.wav", ToneWav());
    StreamHandle stream = Open(path.string());
    SimDecoderFile* file = nullptr;
    SimDecodedFormat format = {};
    ASSERT_TRUE(SimStreamSource(stream, &file, &format));
    EXPECT_EQ(format.sampleRate, ToneSampleRate);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.frames, ToneSampleRate * ToneWavMs / 1000);

    const SimDecoder* decoder = SimActiveDecoder();
    std::vector<float> whole(size_t(format.frames));
    ASSERT_EQ(decoder->read(file, 0, whole.data(), format.frames), format.frames);
    std::vector<float> part(100);
    // The read before this one ran to the end of the file, so this one has to go back: the offset
    // counts from the start, not from the last read.
    ASSERT_EQ(decoder->read(file, 1000, part.data(), 100), 100);
    EXPECT_EQ(part, std::vector<float>(whole.begin() + 1000, whole.begin() + 1100));
    // Only 10 frames remain, so a request for 100 comes back short; past the end it gives 0.
    EXPECT_EQ(decoder->read(file, format.frames - 10, part.data(), 100), 10);
    EXPECT_EQ(decoder->read(file, format.frames + 10, part.data(), 100), 0);
    SimAilCloseStream(stream);
}

TEST_F(SimAudioDecoding, Mp3FramesDecodeToTheTone) {
    const auto path = game.WriteFile("tone.mp3", ToneMp3());
    StreamHandle stream = Open(path.string());
    SimDecoderFile* file = nullptr;
    SimDecodedFormat format = {};
    ASSERT_TRUE(SimStreamSource(stream, &file, &format));
    EXPECT_EQ(format.frames, ToneSampleRate * ToneMp3Ms / 1000);
    std::vector<float> samples(4096);
    // Starts 2000 frames in, so the tone has to last at least 6096 frames for a full read.
    ASSERT_EQ(SimActiveDecoder()->read(file, 2000, samples.data(), 4096), 4096);
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // MP3 is lossy, so the peak is held to a range: silence or noise at full scale would fall
    // outside it.
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.5f);
    SimAilCloseStream(stream);
}

TEST_F(SimAudioDecoding, CatalogStreamsComeFirstAndWorkWithoutADecoder) {
    game.WriteFile("real.mp3", ToneMp3());
    // No such file is written to disk; the stream exists only through this entry, and it is opened
    // below with other case and separators.
    SimCatalogAddStream("MP3_STATIONS\\Listed.mp3", 4321);
    const SimDecoder* decoder = SimSetDecoder(nullptr);
    StreamHandle listed = Open(GamePath("mp3_stations/listed.MP3"));
    StreamHandle real = Open((game.path() / "real.mp3").string());
    // Put back before the first assertion: a failing ASSERT leaves the test at once, and the
    // decoder would stay unset.
    SimSetDecoder(decoder);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(LengthOf(listed), 4321);
    EXPECT_EQ(real, nullptr);
    // A catalog stream has a length but no decoded data behind it.
    EXPECT_FALSE(SimStreamSource(listed, nullptr, nullptr));
    SimAilCloseStream(listed);
}

TEST_F(SimAudioDecoding, NoDriverNoStream) {
    const auto path = game.WriteFile("tone.mp3", ToneMp3());
    // The file is a good one, so only the null driver can be the reason for the refusal.
    EXPECT_EQ(SimAilOpenStream(nullptr, path.string().c_str(), 0), nullptr);
}

}  // namespace
