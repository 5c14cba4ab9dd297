// Cost of learning whether each of 240 real MP3 files is a track, and its
// length, from its frames: with our frame reader as the scan will call it,
// and with TagLib where it is installed (its MPEG file with audio properties,
// which reads the tags too: TagLib learns the length no other way). The files
// are a few seconds each, encoded by LAME: constant and variable bit rates,
// 44.1 kHz stereo and 22.05 kHz mono, behind ID3v2 tags of a few kilobytes,
// and a sixth without the Xing or Info frame, so that our reader counts the
// frames of the variable ones one by one. Also the floor: opening each file
// and reading its first 4 KB. Prints TagLib's cost relative to ours, and
// ours relative to the floor.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "library/mp3_frames.h"
#include "tests/linux/mp3_encoder.h"
#include "tests/support/id3_builder.h"

#ifdef JUKELO_BENCH_TAGLIB
#include <audioproperties.h>
#include <mpegfile.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 240;

class Mp3Folder {
public:
    Mp3Folder() {
        char pattern[] = "/tmp/jukelo-mp3-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        const std::vector<std::string> encoded = {
            EncodeMp3({44100, 2, false, 4000}),
            EncodeMp3({44100, 2, true, 4000}),
            EncodeMp3({22050, 1, false, 4000}),
            EncodeMp3({22050, 1, true, 4000}),
            WithoutFirstFrame(EncodeMp3({44100, 2, false, 4000})),
            WithoutFirstFrame(EncodeMp3({44100, 2, true, 4000})),
        };
        for (int n = 0; n < FileCount; ++n) {
            const std::string tag =
                id3::Tag(3,
                         id3::Frame(3, "TIT2", id3::Text(0, "Track " + std::to_string(n))) +
                             id3::Frame(3, "TPE1", id3::Text(0, "Artist")),
                         0, 2048 + size_t(n % 7) * 512);
            const std::string path = folder_ + "/track " + std::to_string(n) + ".mp3";
            std::ofstream(path, std::ios::binary) << tag << encoded[size_t(n) % encoded.size()];
            paths_.push_back(path);
        }
    }
    ~Mp3Folder() {
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    std::string folder_;
    std::vector<std::string> paths_;
};

const Mp3Folder& Files() {
    static const Mp3Folder folder;
    return folder;
}

void BM_OurMp3Length(benchmark::State& state) {
    int tracks = 0;
    for (auto _ : state) {
        tracks = 0;
        int64_t total = 0;
        for (const std::string& path : Files().paths()) {
            const Mp3Facts facts = ReadMp3File(path.c_str());
            tracks += facts.verdict == Mp3Verdict::Track;
            total += facts.lengthMs;
        }
        benchmark::DoNotOptimize(total);
    }
    if (tracks != FileCount) state.SkipWithError("our reader missed tracks");
}
BENCHMARK(BM_OurMp3Length)->Unit(benchmark::kMillisecond);

#ifdef JUKELO_BENCH_TAGLIB
void BM_TagLibLength(benchmark::State& state) {
    int tracks = 0;
    for (auto _ : state) {
        tracks = 0;
        int64_t total = 0;
        for (const std::string& path : Files().paths()) {
            TagLib::MPEG::File file(path.c_str(), true, TagLib::AudioProperties::Average);
            const TagLib::AudioProperties* properties = file.audioProperties();
            if (properties == nullptr || properties->lengthInMilliseconds() <= 0) continue;
            ++tracks;
            total += properties->lengthInMilliseconds();
        }
        benchmark::DoNotOptimize(total);
    }
    if (tracks != FileCount) state.SkipWithError("TagLib missed tracks");
}
BENCHMARK(BM_TagLibLength)->Unit(benchmark::kMillisecond);
#endif

// One open per file and one read of its first 4 KB.
void BM_OpenAndFirstBlock(benchmark::State& state) {
    uint8_t block[4096];
    for (auto _ : state) {
        for (const std::string& path : Files().paths()) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr) continue;
            std::setvbuf(file, nullptr, _IONBF, 0);
            benchmark::DoNotOptimize(std::fread(block, 1, sizeof block, file));
            std::fclose(file);
        }
    }
}
BENCHMARK(BM_OpenAndFirstBlock)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Files();  // the files are written before anything is timed
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_TagLibLength", "BM_OurMp3Length", 0.0, 2.0},
                                       {"BM_OurMp3Length", "BM_OpenAndFirstBlock"},
                                   });
}
