// Cost of reading title, artist and album from 2,000 generated track files
// (version 3 Latin-1, version 4 UTF-16 and UTF-8, ID3v1 only, untagged, a
// large picture before the title), three ways: with our readers as the scan
// calls them, with TagLib where it is installed, and the raw limit: opening
// each file once and reading only the bytes our readers need (the header, the
// tag body and, where our readers look at it, the last 128 bytes). Prints
// TagLib's cost and the raw limit's relative to ours.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "library/id3_tags.h"
#include "library/track_record.h"
#include "tests/support/id3_builder.h"

#ifdef JUKELO_BENCH_TAGLIB
#include <mpegfile.h>
#include <tag.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 2000;
constexpr size_t PictureSize = 100 * 1024;

enum class Kind { Latin1V3, Utf16V4, Utf8V4, V1Only, Untagged, PictureFirst, Count };

struct TrackFile {
    std::string path;
    bool readsTail;  // our readers look at the ID3v1 tag of this file
};

// Audio of whole MPEG frames (128 kbit/s, 44.1 kHz, 417 bytes each), so that
// a reader looking for the first frame finds it where the tags end.
std::string MpegAudio(int frames) {
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\x64';
    std::string audio;
    for (int i = 0; i < frames; ++i) audio += frame;
    return audio;
}

std::string TextFrame(int version, const char* id, uint8_t encoding, const std::string& bytes) {
    return id3::Frame(version, id, id3::Text(encoding, bytes));
}

// The UTF-8 bytes of a Latin-1 text.
std::string Utf8(const std::string& latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string Wide(const std::string& latin1) {
    std::u16string out;
    for (unsigned char c : latin1) out += char16_t(c);
    return out;
}

// Frames a tagging program adds besides the three texts.
std::string Extras(int version, int n) {
    return TextFrame(version, "TRCK", 0, std::to_string(n % 20 + 1)) +
           TextFrame(version, "TCON", 0, "Rock") +
           id3::Frame(version, "COMM", std::string("\0eng\0", 5) + "Ripped for the station");
}

std::string FileBytes(Kind kind, int n, const std::string& audio) {
    const std::string title = "Titl\xE9 number " + std::to_string(n);
    const std::string artist = "Artist " + std::to_string(n % 97);
    const std::string album = "Alb\xFCm " + std::to_string(n % 31);
    const std::string v1 = id3::V1(title, artist, album, ' ');
    switch (kind) {
        case Kind::Latin1V3:
            return id3::Tag(3,
                            TextFrame(3, "TIT2", 0, title) + TextFrame(3, "TPE1", 0, artist) +
                                TextFrame(3, "TALB", 0, album) + Extras(3, n),
                            0, 1024) +
                   audio;
        case Kind::Utf16V4:
            return id3::Tag(4,
                            TextFrame(4, "TIT2", 1, id3::Utf16Le(Wide(title))) +
                                TextFrame(4, "TPE1", 1, id3::Utf16Le(Wide(artist))) +
                                TextFrame(4, "TALB", 1, id3::Utf16Le(Wide(album))) + Extras(4, n),
                            0, 1024) +
                   audio;
        case Kind::Utf8V4:
            return id3::Tag(4,
                            TextFrame(4, "TIT2", 3, Utf8(title)) +
                                TextFrame(4, "TPE1", 3, Utf8(artist)) +
                                TextFrame(4, "TALB", 3, Utf8(album)) + Extras(4, n),
                            0, 1024) +
                   audio;
        case Kind::V1Only:
            return audio + v1;
        case Kind::Untagged:
            return audio;
        case Kind::PictureFirst: {
            std::string picture(PictureSize, '\0');
            for (size_t i = 0; i < picture.size(); ++i) picture[i] = char(i * 131 + n);
            const std::string apic =
                std::string("\0image/jpeg\0\x03\0", 14) + "\xFF\xD8\xFF\xE0" + picture;
            return id3::Tag(3,
                            id3::Frame(3, "APIC", apic) + TextFrame(3, "TIT2", 0, title) +
                                TextFrame(3, "TPE1", 0, artist) + TextFrame(3, "TALB", 0, album),
                            0, 2048) +
                   audio;
        }
        case Kind::Count:
            break;
    }
    return {};
}

// The 2,000 files, written once into a temporary folder that goes at exit.
class TrackFolder {
public:
    TrackFolder() {
        char pattern[] = "/tmp/jukelo-tag-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        const std::string audio = MpegAudio(40);
        for (int n = 0; n < FileCount; ++n) {
            const Kind kind = Kind(n % int(Kind::Count));
            const std::string path = folder_ + "/track " + std::to_string(n) + ".mp3";
            std::ofstream(path, std::ios::binary) << FileBytes(kind, n, audio);
            files_.push_back({path, kind == Kind::V1Only || kind == Kind::Untagged});
            if (kind != Kind::Untagged) ++titled_;
        }
    }
    ~TrackFolder() {
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    const std::vector<TrackFile>& files() const { return files_; }
    int titled() const { return titled_; }

private:
    std::string folder_;
    std::vector<TrackFile> files_;
    int titled_ = 0;
};

const TrackFolder& Tracks() {
    static const TrackFolder folder;
    return folder;
}

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// As the scan reads a track: the ID3v2 tag, then the ID3v1 tag when a field is
// still missing.
void BM_OurReaders(benchmark::State& state) {
    int titled = 0;
    for (auto _ : state) {
        titled = 0;
        for (const TrackFile& file : Tracks().files()) {
            TrackRecord record = {};
            std::snprintf(record.path, sizeof record.path, "%s", file.path.c_str());
            ReadId3v2Tags(record);
            if (IsEmpty(record.title) || IsEmpty(record.artist) || IsEmpty(record.album))
                ReadId3v1Tags(record);
            titled += !IsEmpty(record.title);
            std::free(record.title);
            std::free(record.artist);
            std::free(record.album);
        }
    }
    if (titled != Tracks().titled()) state.SkipWithError("our readers missed titles");
}
BENCHMARK(BM_OurReaders)->Unit(benchmark::kMillisecond);

#ifdef JUKELO_BENCH_TAGLIB
// TagLib's MPEG file without audio properties: its ID3v2, APE and ID3v1 tags,
// the three texts taken as 8-bit strings like ours.
void BM_TagLib(benchmark::State& state) {
    int titled = 0;
    for (auto _ : state) {
        titled = 0;
        for (const TrackFile& file : Tracks().files()) {
            TagLib::MPEG::File track(file.path.c_str(), false);
            const TagLib::Tag* tag = track.tag();
            if (tag == nullptr) continue;
            const std::string title = tag->title().to8Bit();
            const std::string artist = tag->artist().to8Bit();
            const std::string album = tag->album().to8Bit();
            titled += !title.empty();
            benchmark::DoNotOptimize(artist.data());
            benchmark::DoNotOptimize(album.data());
        }
    }
    if (titled != Tracks().titled()) state.SkipWithError("TagLib missed titles");
}
BENCHMARK(BM_TagLib)->Unit(benchmark::kMillisecond);
#endif

uint32_t Synchsafe(const uint8_t* bytes) {
    return uint32_t(bytes[0] & 0x7F) << 21 | uint32_t(bytes[1] & 0x7F) << 14 |
           uint32_t(bytes[2] & 0x7F) << 7 | uint32_t(bytes[3] & 0x7F);
}

// One open per file, the bytes our readers need and nothing else.
void BM_RawLimit(benchmark::State& state) {
    std::vector<uint8_t> body;
    for (auto _ : state) {
        for (const TrackFile& file : Tracks().files()) {
            std::FILE* in = std::fopen(file.path.c_str(), "rb");
            if (in == nullptr) continue;
            uint8_t header[10];
            if (std::fread(header, 1, sizeof header, in) == sizeof header &&
                std::memcmp(header, "ID3", 3) == 0) {
                body.resize(Synchsafe(header + 6));
                benchmark::DoNotOptimize(std::fread(body.data(), 1, body.size(), in));
            }
            if (file.readsTail) {
                uint8_t tail[128];
                if (std::fseek(in, -128, SEEK_END) == 0)
                    benchmark::DoNotOptimize(std::fread(tail, 1, sizeof tail, in));
            }
            std::fclose(in);
        }
    }
}
BENCHMARK(BM_RawLimit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Tracks();  // the files are written before anything is timed
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_TagLib", "BM_OurReaders", 0.0, 2.0},
                                       {"BM_OurReaders", "BM_RawLimit", 1.5},
                                   });
}
