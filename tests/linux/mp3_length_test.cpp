// The frame reader's lengths of files a common encoder made, against the
// length the simulated host's decoder (libmpg123) really decodes.
//
// The decoder runs gapless: where the Info or Xing frame carries the
// encoder's delay and padding it leaves both out, and so does the reader;
// where there is no such frame it decodes every frame whole, and so does the
// reader count them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sim/sim_decoder.h"
#include "library/mp3_frames.h"
#include "tests/linux/audio_fixture.h"
#include "tests/linux/mp3_encoder.h"
#include "tests/support/id3_builder.h"
#include "tests/support/plugin_fixture.h"

namespace {

struct EncodedCase {
    std::string name;
    Mp3Encoding encoding;
    enum Change { AsEncoded, NoInfoFrame, LargeId3v2Padding, JunkFirst } change = AsEncoded;
};

void PrintTo(const EncodedCase& c, std::ostream* out) { *out << c.name; }

std::string Bytes(const EncodedCase& c) {
    const std::string mp3 = EncodeMp3(c.encoding);
    switch (c.change) {
        case EncodedCase::AsEncoded:
            return mp3;
        case EncodedCase::NoInfoFrame:
            return WithoutFirstFrame(mp3);
        case EncodedCase::LargeId3v2Padding:
            return id3::Tag(3, id3::Frame(3, "TIT2", id3::Text(0, "Padded")), 0, 300000) + mp3;
        case EncodedCase::JunkFirst:
            // Behind a tag: the simulated host's decoder takes a file for
            // MPEG audio only where it starts with a tag or a frame.
            return id3::Tag(3, "", 0, 100) + id3::FakeAudio(20000) + mp3;
    }
    return mp3;
}

std::vector<EncodedCase> Cases() {
    const Mp3Encoding constant = {44100, 2, false};
    const Mp3Encoding variable = {44100, 2, true};
    return {
        {"ConstantRate", constant},
        {"ConstantRateWithoutInfoFrame", constant, EncodedCase::NoInfoFrame},
        {"VariableRateWithXingHeader", variable},
        {"VariableRateWithoutXingHeader", variable, EncodedCase::NoInfoFrame},
        {"Mono", {44100, 1, false}},
        {"MonoVariableRate", {44100, 1, true}},
        {"Mpeg2At16kHz", {16000, 2, false}},
        {"Mpeg2At16kHzVariableWithoutXingHeader", {16000, 1, true}, EncodedCase::NoInfoFrame},
        {"Mpeg25At8kHz", {8000, 1, false}},
        {"Mpeg25At8kHzVariable", {8000, 2, true}},
        {"Mpeg25At8kHzWithoutInfoFrame", {8000, 1, false}, EncodedCase::NoInfoFrame},
        {"LargeId3v2Padding", constant, EncodedCase::LargeId3v2Padding},
        {"JunkBeforeFirstFrame", variable, EncodedCase::JunkFirst},
    };
}

struct Decoded {
    SimDecodedFormat format = {};
    int64_t frames = 0;  // decoded to the end
};

Decoded DecodeAll(const std::string& path) {
    Decoded decoded;
    const SimDecoder* decoder = SimActiveDecoder();
    if (decoder == nullptr) return decoded;
    SimDecoderFile* file = decoder->open(path.c_str(), &decoded.format);
    if (file == nullptr) return decoded;
    std::vector<float> block(4096 * size_t(decoded.format.channels));
    for (int64_t got; (got = decoder->read(file, decoded.frames, block.data(), 4096)) > 0;)
        decoded.frames += got;
    decoder->close(file);
    return decoded;
}

class Mp3EncodedLength : public ::testing::TestWithParam<EncodedCase> {
protected:
    TempDir dir;
};

TEST_P(Mp3EncodedLength, MatchesTheDecodedLength) {
    const std::string path = dir.WriteFile("track.mp3", Bytes(GetParam())).string();
    const Decoded decoded = DecodeAll(path);
    ASSERT_GT(decoded.frames, 0);
    const Mp3Facts facts = ReadMp3File(path.c_str());
    ASSERT_EQ(facts.verdict, Mp3Verdict::Track);
    EXPECT_EQ(facts.sampleRate, decoded.format.sampleRate);
    EXPECT_EQ(facts.channels, decoded.format.channels);
    // The device shows whole seconds, and 1 % or 150 ms off would do; the
    // reader is held to 10 ms, so that leaving the encoder's delay and
    // padding in (576 samples or more: 13 ms at 44.1 kHz) fails. Only a
    // length from the byte count may be a little off.
    const int64_t tolerance = int64_t(facts.sampleRate) * 10 / 1000;
    EXPECT_NEAR(double(facts.samples), double(decoded.frames), double(tolerance));
    EXPECT_NEAR(facts.lengthMs, decoded.frames * 1000 / decoded.format.sampleRate, 10);
}

const auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Files, Mp3EncodedLength, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
