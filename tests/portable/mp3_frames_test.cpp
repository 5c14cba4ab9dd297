#include "library/mp3_frames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/id3_builder.h"
#include "tests/support/mp3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

using mp3::Stream;
using mp3::Version;

struct Mp3Case {
    std::string name;
    std::string file;
    Mp3Verdict verdict;
    int32_t lengthMs = 0;
    int32_t sampleRate = 0;
    int32_t channels = 0;
};

void PrintTo(const Mp3Case& c, std::ostream* out) { *out << c.name; }

const Stream Cd = {Version::Mpeg1, 44100, 128, false};
const Stream CdMono = {Version::Mpeg1, 44100, 128, true};
const Stream Voice = {Version::Mpeg2, 22050, 64, true};
const Stream Phone = {Version::Mpeg25, 8000, 16, false};

// 50 frames of Cd: 57,600 samples at 44.1 kHz, 1,306 ms.
std::string CdFrames() { return mp3::Frames(Cd, 50); }

// Frames of Cd whose bit rates change from the first frame on, as a
// variable bit rate encoder writes them: every frame 1,152 samples.
std::string VariableFrames(int count) {
    static const int32_t kbps[] = {128, 192, 96, 256, 160};
    std::string frames;
    for (int i = 0; i < count; ++i) frames += mp3::Frame({Version::Mpeg1, 44100, kbps[i % 5]});
    return frames;
}

// An APE tag with a header, `items` bytes of items and its footer.
std::string ApeTag(size_t items) {
    const auto part = [&](uint32_t flags) {
        const uint32_t size = uint32_t(items) + 32;
        std::string bytes = "APETAGEX";
        for (uint32_t value : {2000u, size, 1u, flags})
            for (int shift = 0; shift < 32; shift += 8) bytes += char(value >> shift);
        return bytes + std::string(8, '\0');
    };
    return part(0xA0000000) + std::string(items, 'i') + part(0x80000000);
}

// A version 4 tag with its footer: the header again, marked "3DI".
std::string WithFooter(const std::string& tag) { return tag + "3DI" + tag.substr(3, 7); }

// A wave file's header in front of bytes.
std::string Riff(const std::string& data) {
    using namespace std::string_literals;
    std::string size;
    for (int shift = 0; shift < 32; shift += 8) size += char(data.size() >> shift);
    return "RIFF\x24\x00\x01\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xAC\x00\x00"s +
           "\x10\xB1\x02\x00\x04\x00\x10\x00"s + "data" + size + data;
}

// Each frame's layer bits turned to layer II (frames of Cd unpadded: layer II
// frames of the same bit rate have the same size).
std::string LayerTwoFrames(int count) {
    std::string frames;
    for (int i = 0; i < count; ++i) {
        std::string frame = mp3::Frame(Cd);
        frame[1] = char((frame[1] & ~0x06) | 0x04);
        frames += frame;
    }
    return frames;
}

std::vector<Mp3Case> Cases() {
    using V = Mp3Verdict;
    const std::string junk = id3::FakeAudio(5000);
    const std::string title = id3::Frame(3, "TIT2", id3::Text(0, "Title"));
    const std::string title4 = id3::Frame(4, "TIT2", id3::Text(0, "Title"));
    return {
        // Constant bit rate: the length from the byte count.
        {"ConstantRateMpeg1Stereo", CdFrames(), V::Track, 1306, 44100, 2},
        {"Mpeg2Mono", mp3::Frames(Voice, 50), V::Track, 1306, 22050, 1},
        // 50 frames of 576 samples at 8 kHz.
        {"Mpeg25", mp3::Frames(Phone, 50), V::Track, 3600, 8000, 2},
        // The headers' frame counts, where only three frames follow: 200,
        // 150 and 300 frames. The header's own frame holds no audio.
        {"XingHeader", mp3::XingFrame(Cd, "Xing", 200) + VariableFrames(3), V::Track, 5224, 44100,
         2},
        {"VbriHeader", mp3::VbriFrame(Cd, 150) + VariableFrames(3), V::Track, 3918, 44100, 2},
        {"XingHeaderMpeg2Mono", mp3::XingFrame(Voice, "Xing", 300) + mp3::Frames(Voice, 3),
         V::Track, 7836, 22050, 1},
        // The encoder's delay and padding are no part of the audio: 200 *
        // 1,152 - 576 - 1,200 samples.
        {"InfoHeaderWithEncoderDelayMono",
         mp3::XingFrame(CdMono, "Info", 200, 576, 1200) + mp3::Frames(CdMono, 3), V::Track, 5184,
         44100, 1},
        {"XingHeaderWithoutCountIsNoFrame", mp3::XingFrame(Cd, "Xing", 0) + mp3::Frames(Cd, 3),
         V::Track, 78, 44100, 2},
        // No header, bit rates that differ: every frame counted.
        {"VariableRateWalked", VariableFrames(50), V::Track, 1306, 44100, 2},
        {"VariableRateWalkedOverJunkInside",
         VariableFrames(25) + id3::FakeAudio(700) + VariableFrames(25), V::Track, 1306, 44100, 2},
        // Where the audio starts and ends.
        {"JunkBeforeFirstFrame", junk + CdFrames(), V::Track, 1306, 44100, 2},
        {"ChanceHeaderInJunkPassedOver",
         id3::FakeAudio(300) + mp3::Header({Version::Mpeg1, 48000, 320, true}) +
             id3::FakeAudio(700) + CdFrames(),
         V::Track, 1306, 44100, 2},
        {"LargeId3v2Padding", id3::Tag(3, title, 0, 200000) + CdFrames(), V::Track, 1306, 44100, 2},
        // The search starts after the footer: the frames lie 5 bytes inside
        // the search window from there, and would lie 5 bytes past it from
        // the footer's start.
        {"Id3v2FooterSkipped",
         WithFooter(id3::Tag(4, title4, 0x10)) + id3::FakeAudio(Mp3SyncWindow - 5) + CdFrames(),
         V::Track, 1306, 44100, 2},
        {"FramesInsideId3v2TagPassedOver",
         id3::Tag(3, id3::Frame(3, "APIC", mp3::Frames(Phone, 20))) + CdFrames(), V::Track, 1306,
         44100, 2},
        {"Id3v1AndApeTagsAfterAudioLeftOut", CdFrames() + ApeTag(2000) + id3::V1("T", "A", "B"),
         V::Track, 1306, 44100, 2},
        {"SampleRateChangeAfterFirstFrame",
         mp3::Frame(Cd) + mp3::Frames({Version::Mpeg1, 48000, 128}, 10), V::Track, 240, 48000, 2},
        // Cut files: a frame cut off is not counted.
        {"TruncatedInLastFrame", VariableFrames(10).substr(0, VariableFrames(10).size() - 100),
         V::Track, 235, 44100, 2},
        {"TruncatedInSecondFrame", mp3::Frames(Cd, 2).substr(0, 600), V::Track, 26, 44100, 2},
        {"TruncatedInFirstFrame", mp3::Frame(Cd).substr(0, 200), V::NotMp3},
        // No confirmed pair of frames.
        {"EmptyFile", "", V::NotMp3},
        {"OneFrameAlone", mp3::Frame(Cd), V::NotMp3},
        {"LoneChanceHeaderInJunk", id3::FakeAudio(100) + mp3::Header(Cd) + id3::FakeAudio(3000),
         V::NotMp3},
        {"JunkJustWithinTheSearch", id3::FakeAudio(Mp3SyncWindow - 1) + CdFrames(), V::Track, 1306,
         44100, 2},
        {"JunkLongerThanTheSearch", id3::FakeAudio(Mp3SyncWindow) + CdFrames(), V::NotMp3},
        {"Id3v2TagClaimingMoreThanTheFile",
         id3::TagWithDeclaredSize(3, 0x0FFFFFFF, title) + CdFrames(), V::NotMp3},
        {"WaveFileHoldingFrames", Riff(CdFrames()), V::NotMp3},
        {"FreeFormat", mp3::Frames({Version::Mpeg1, 44100, 0}, 50), V::NotMp3},
        {"LayerTwo", LayerTwoFrames(50), V::NotMp3},
    };
}

class Mp3FrameReader : public ::testing::TestWithParam<Mp3Case> {
protected:
    TempDir dir;
};

void ExpectFacts(const Mp3Facts& facts, const Mp3Case& c) {
    EXPECT_EQ(facts.verdict, c.verdict);
    EXPECT_EQ(facts.lengthMs, c.lengthMs);
    EXPECT_EQ(facts.sampleRate, c.sampleRate);
    EXPECT_EQ(facts.channels, c.channels);
}

// The same facts by path, from an open file, and from the bytes in memory.
TEST_P(Mp3FrameReader, GivesTheFileFacts) {
    const Mp3Case& c = GetParam();
    const std::string path = dir.WriteFile("track.mp3", c.file).string();
    {
        SCOPED_TRACE("by path");
        ExpectFacts(ReadMp3File(path.c_str()), c);
    }
    {
        SCOPED_TRACE("open file");
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        ExpectFacts(ReadMp3Facts(file, c.file.size()), c);
        std::fclose(file);
    }
    {
        SCOPED_TRACE("in memory");
        ExpectFacts(ReadMp3Bytes(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size()),
                    c);
    }
}

const auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Cases, Mp3FrameReader, ::testing::ValuesIn(Cases()), CaseName);

// What could not be read is told apart from what is no MPEG audio: the first
// may read the next time.
TEST(Mp3FrameReaderFailures, UnreadableIsNoVerdictOnTheFile) {
    TempDir dir;
    EXPECT_EQ(ReadMp3File((dir.path() / "absent.mp3").string().c_str()).verdict,
              Mp3Verdict::Unreadable);
    EXPECT_EQ(ReadMp3Facts(nullptr, 100).verdict, Mp3Verdict::Unreadable);
#ifdef __GLIBC__
    // A stream that refuses to be read: glibc fails the read and sets the
    // stream's error flag. The Windows C library (under Wine) reads nothing
    // from a stream opened for appending and sets no flag, so the case cannot
    // be made this way there.
    const std::string path = dir.WriteFile("track.mp3", CdFrames()).string();
    std::FILE* writeOnly = std::fopen(path.c_str(), "ab");
    ASSERT_NE(writeOnly, nullptr);
    EXPECT_EQ(ReadMp3Facts(writeOnly, CdFrames().size()).verdict, Mp3Verdict::Unreadable);
    std::fclose(writeOnly);
#endif
}

// The listing's size can be older than the file: a file that ends sooner is
// read as far as it goes.
TEST(Mp3FrameReaderFailures, FileShorterThanItsListedSizeIsReadToItsEnd) {
    TempDir dir;
    const std::string bytes = VariableFrames(10);
    const std::string path = dir.WriteFile("track.mp3", bytes).string();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const Mp3Facts facts = ReadMp3Facts(file, bytes.size() + 5000);
    std::fclose(file);
    EXPECT_EQ(facts.verdict, Mp3Verdict::Track);
    EXPECT_EQ(facts.samples, 10 * mp3::Mpeg1Samples);
}

}  // namespace
