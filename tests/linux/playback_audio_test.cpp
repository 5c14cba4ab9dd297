// What the simulated host really heard, recorded by the WAV-file sink.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "backends/sim/media/sim_wav_sink.h"
#include "backends/sim/sim_audio_sink.h"
#include "backends/sim/sim_sound.h"
#include "core/player_state.h"
#include "playback/station_selection.h"
#include "tests/support/folder_stations.h"

namespace {

class PlaybackAudio : public FolderStationTest {
protected:
    void TearDown() override {
        SimCloseWavSink();
        FolderStationTest::TearDown();
    }
    std::string Recording(const char* name) const { return (game.path() / name).string(); }
};

// Interleaved stereo frames of a WAV file, with its rate and channel count.
struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

Sound ReadSound(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Sound sound;
    if (file == nullptr) return sound;
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    sound.samples.resize(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(file, sound.samples.data(), info.frames);
    sf_close(file);
    return sound;
}

constexpr size_t PerMs = SimOutputFramesPerMs;

// Checks `count` recorded frames from `at` against `expected(j)` on both
// channels; stops at the first difference.
template <typename Expected>
void ExpectFrames(const Sound& sound, size_t at, size_t count, Expected expected) {
    ASSERT_LE(at + count, sound.frames());
    for (size_t j = 0; j < count; ++j) {
        const float want = expected(j);
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(sound.samples[(at + j) * 2 + size_t(c)], want) << "frame " << at + j;
    }
}

TEST_F(PlaybackAudio, ResumedTrackContinuesWhereItWasLeftAtTheVolumeSet) {
    StartWithFolderStations({{180000, 120000}, {60000}});
    Player.volume = 100;
    const float gain = 100.0f / 127.0f;
    const std::string first = FolderTrackPath(0, 0);
    const std::string second = FolderTrackPath(0, 1);

    SelectStation(0);
    SimRunFrame(0);
    SimRunFrames(95, 1000);
    SelectStation(1);
    SimRunFrames(5, 1000);

    ASSERT_TRUE(SimOpenWavSink(Recording("resume.wav")));
    SelectStation(0);
    SimRunFrame(20);      // opens the track at 95 000 ms: nothing heard yet
    SimRunFrames(5, 20);  // 100 ms of it
    SimCloseWavSink();

    Sound resumed = ReadSound(Recording("resume.wav"));
    ASSERT_EQ(resumed.rate, SimOutputRate);
    ASSERT_EQ(resumed.channels, 2);
    ASSERT_EQ(resumed.frames(), 120 * PerMs);
    ExpectFrames(resumed, 0, 20 * PerMs, [](size_t) { return 0.0f; });
    ExpectFrames(resumed, 20 * PerMs, 100 * PerMs, [&](size_t j) {
        return gain * SimCatalogSampleAt(first, int64_t(95000 * PerMs + j));
    });

    // To the end of the track; the next one is heard from its beginning.
    SimRunFrames(84, 1000);
    ASSERT_TRUE(SimOpenWavSink(Recording("next.wav")));
    SimRunFrame(900);  // the last 900 ms; the service moves on and opens the next track
    SimRunFrames(4, 20);
    SimCloseWavSink();

    Sound next = ReadSound(Recording("next.wav"));
    ASSERT_EQ(next.frames(), 980 * PerMs);
    ExpectFrames(next, 0, 900 * PerMs, [&](size_t j) {
        return gain * SimCatalogSampleAt(first, int64_t(179100 * PerMs + j));
    });
    ExpectFrames(next, 900 * PerMs, 80 * PerMs,
                 [&](size_t j) { return gain * SimCatalogSampleAt(second, int64_t(j)); });
}

TEST_F(PlaybackAudio, PausedStreamIsSilentAndResumesWithoutAGap) {
    StartWithFolderStations({{60000}});
    SelectStation(0);
    SimRunFrame(0);
    SimRunFrames(10, 100);  // 1 000 ms in

    ASSERT_TRUE(SimOpenWavSink(Recording("pause.wav")));
    HostPaused() = 1;
    SimRunFrames(3, 100);  // the first frame still plays until the pause is seen
    HostPaused() = 0;
    SimRunFrames(2, 100);  // the first frame resumes: the paused time is silent
    SimCloseWavSink();

    const Sound sound = ReadSound(Recording("pause.wav"));
    const float gain = 64.0f / 127.0f;
    const std::string track = FolderTrackPath(0, 0);
    ASSERT_EQ(sound.frames(), 500 * PerMs);
    ExpectFrames(sound, 0, 100 * PerMs, [&](size_t j) {
        return gain * SimCatalogSampleAt(track, int64_t(1000 * PerMs + j));
    });
    ExpectFrames(sound, 100 * PerMs, 300 * PerMs, [](size_t) { return 0.0f; });
    ExpectFrames(sound, 400 * PerMs, 100 * PerMs, [&](size_t j) {
        return gain * SimCatalogSampleAt(track, int64_t(1100 * PerMs + j));
    });
}

// A real WAV file of the host's AUDIO folder, decoded: live radio from where
// time has got to, and the loop at its end.
TEST_F(PlaybackAudio, RadioStationPlaysItsDecodedFileLiveAndLoops) {
    const int rate = SimOutputRate;
    std::vector<float> source(size_t(rate) * 4);  // 4 s, mono
    for (size_t n = 0; n < source.size(); ++n) source[n] = float(n % 9973) / 9973.0f - 0.5f;
    game.MakeDir("AUDIO");
    const std::string wav = (game.path() / "AUDIO" / "HEAD.wav").string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(wav.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    sf_writef_float(out, source.data(), sf_count_t(source.size()));
    sf_close(out);

    StartWithFolderStations({});
    Player.volume = 127;
    SimRunFrames(5, 500);  // 2 500 ms after start-up
    StepTo(3);             // radio station 3 plays HEAD.wav
    ASSERT_TRUE(SimOpenWavSink(Recording("radio.wav")));
    SimRunFrame(0);
    ASSERT_EQ(StreamLengthMs(), 4000);
    ASSERT_EQ(StreamPositionMs(), 2500);
    SimRunFrames(20, 100);  // 1 500 ms to the end, then 500 ms from the top
    SimCloseWavSink();

    const Sound sound = ReadSound(Recording("radio.wav"));
    ASSERT_EQ(sound.frames(), 2000 * PerMs);
    ExpectFrames(sound, 0, 1500 * PerMs, [&](size_t j) { return source[2500 * PerMs + j]; });
    ExpectFrames(sound, 1500 * PerMs, 500 * PerMs, [&](size_t j) { return source[j]; });
}

}  // namespace
