/*
 * Composes a track cache in memory, reads it back entry by entry, and checks that a damaged image
 * is refused as a whole. Compose appends entries to one block per station and joins the blocks
 * into a file image; Described reads an image through a callback and turns it into text lines for
 * comparison. The damage cases patch bytes located by searching for texts from Library, so they
 * depend on its contents as well as on the byte layout. A patch meant to be judged on its own must
 * be followed by Reseal, or the stale check value would already refuse the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "library/track_cache_format.h"

namespace {

constexpr const char* Folder = "C:\\Games\\Host\\";

struct Entry {
    std::string name;
    uint64_t size;
    uint64_t writeTime;
    bool opened;
    int32_t lengthMs;
    const char* title;
    const char* artist;
    const char* album;
    // Last and defaulted, so that the rows of Library leave it out unless they need it.
    bool pathTooLong = false;
};

// What a read handed over: per station its name and its entries, texts
// written as "(none)" where the entry has none.
std::vector<std::string> Described(const std::vector<uint8_t>& file, const char* folder,
                                   bool* read) {
    std::vector<std::string> lines;
    // The lambda captures nothing; the output vector reaches it through `context` and has to
    // outlive the ReadTrackCache call.
    auto sink = [](const char* name, size_t nameLength, const uint8_t* entries, size_t length,
                   int32_t count, void* context) {
        auto& out = *static_cast<std::vector<std::string>*>(context);
        out.push_back("station " + std::string(name, nameLength));
        size_t at = 0;
        for (int32_t i = 0; i < count; ++i) {
            CachedTrack t;
            // Each read moves `at` on to the next entry, so the entries can only be taken in
            // order.
            if (!ReadCachedTrack(entries, length, &at, &t)) {
                out.push_back("unreadable entry");
                return;
            }
            auto text = [](const CachedText& x) {
                // A null pointer means the entry has no such text, while an empty text has a
                // pointer and length 0. The quotes keep the two apart in the compared lines.
                if (x.bytes == nullptr) return std::string("(none)");
                std::string quoted(1, '"');
                quoted.append(x.bytes, x.length);
                return quoted.append(1, '"');
            };
            out.push_back(std::string(t.name.bytes, t.name.length) + " " + std::to_string(t.size) +
                          " " + std::to_string(t.writeTime) +
                          (t.opened ? " opened " : t.pathTooLong ? " path too long " : " refused ") + std::to_string(t.lengthMs) + " " +
                          text(t.title) + " " + text(t.artist) + " " + text(t.album));
        }
        // Count and byte length arrive separately: after `count` entries, the reads must have used
        // up exactly `length` bytes.
        if (at != length) out.push_back("bytes after the entries");
    };
    *read = ReadTrackCache(file.data(), file.size(), folder, sink, &lines);
    return lines;
}

std::vector<uint8_t> Compose(
    const std::vector<std::pair<std::string, std::vector<Entry>>>& stations,
    const char* folder = Folder) {
    std::vector<CacheBytes> blocks(stations.size());
    // These pointers borrow the strings in `stations`, which stay in place for the whole call.
    std::vector<const char*> names;
    for (size_t s = 0; s < stations.size(); ++s) {
        names.push_back(stations[s].first.c_str());
        for (const Entry& e : stations[s].second)
            EXPECT_TRUE(AppendCachedTrack(blocks[s], e.name.c_str(), e.size, e.writeTime, e.opened,
                                          e.lengthMs, e.title, e.artist, e.album, e.pathTooLong));
    }
    CacheBytes out;
    EXPECT_TRUE(ComposeTrackCache(folder, names.data(), blocks.data(), int32_t(names.size()), out));
    // The composed bytes are copied before their buffer is freed, and the blocks are freed only
    // after ComposeTrackCache has read them.
    std::vector<uint8_t> file(out.bytes, out.bytes + out.length);
    FreeCacheBytes(out);
    for (CacheBytes& block : blocks) FreeCacheBytes(block);
    return file;
}

// The values probe the format: a write time too large for 32 bits, a length of -1, the non-ASCII
// byte E9, an empty artist beside a missing album, and a station without entries. The damage
// offsets count from these names, so renaming an entry can shift them.
const std::vector<std::pair<std::string, std::vector<Entry>>> Library = {
    {"Rock",
     {{"01 Intro.mp3", 4000123, 133000000000000000ull, true, 215000, "Intro", "Band", "Record"},
      {"02 plain.mp3", 1234, 7, true, 61000, "02 plain.mp3", nullptr, nullptr},
      {"broken.mp3", 0, 5, false, 0, nullptr, nullptr, nullptr},
      {"long.mp3", 8, 9, false, 0, nullptr, nullptr, nullptr, true},
      {"caf\xE9.mp3", 99, 7, true, -1, "Caf\xE9", "", nullptr}}},
    {"Empty", {}},
};

TEST(TrackCacheFormat, ReadsBackWhatWasWrittenNoneAndEmptyTextsApart) {
    bool read = false;
    const std::vector<std::string> lines = Described(Compose(Library), Folder, &read);
    ASSERT_TRUE(read);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "station Rock",
                         "01 Intro.mp3 4000123 133000000000000000 opened 215000 \"Intro\" "
                         "\"Band\" \"Record\"",
                         "02 plain.mp3 1234 7 opened 61000 \"02 plain.mp3\" (none) (none)",
                         "broken.mp3 0 5 refused 0 (none) (none) (none)",
                         "long.mp3 8 9 path too long 0 (none) (none) (none)",
                         "caf\xE9.mp3 99 7 opened -1 \"Caf\xE9\" \"\" (none)",
                         "station Empty",
                     }));
}

// Rewrites the check value so that only the damage itself can refuse the file.
void Reseal(std::vector<uint8_t>& file) {
    // Without this, size() - 4 would wrap around for a shorter file.
    if (file.size() < 4) return;
    // The check value fills the last four bytes, lowest byte first, and covers everything before
    // them.
    const uint32_t crc = TrackCacheCrc(file.data(), file.size() - 4);
    for (int i = 0; i < 4; ++i) file[file.size() - 4 + i] = uint8_t(crc >> (8 * i));
}

// Offset of the first byte of `text` in the file.
size_t Find(const std::vector<uint8_t>& file, const std::string& text) {
    // Gives the first match, so the text has to be long enough to be unique up to the wanted
    // place: "Intro.mp3" hits the file name, not the title "Intro".
    const auto at = std::search(file.begin(), file.end(), text.begin(), text.end());
    EXPECT_NE(at, file.end()) << text;
    return size_t(at - file.begin());
}

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the
// object's raw bytes.
void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

class DamagedCache : public ::testing::TestWithParam<Damage> {};

// Every damage refuses the whole file: nothing of it is handed over.
TEST_P(DamagedCache, IsRefusedWhole) {
    std::vector<uint8_t> file = Compose(Library);
    GetParam().apply(file);
    bool read = true;
    const std::vector<std::string> lines = Described(file, Folder, &read);
    EXPECT_FALSE(read);
    // The sink must not have run even once, so damage behind the last station has to be noticed
    // before the first station is handed over.
    EXPECT_TRUE(lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    TrackCacheFormat, DamagedCache,
    ::testing::Values(Damage{"Empty", [](auto& f) { f.clear(); }},
                      Damage{"CutInTheMiddle", [](auto& f) { f.resize(f.size() / 2); }},
                      Damage{"LastByteMissing", [](auto& f) { f.pop_back(); }},
                      Damage{"OneBitFlipped", [](auto& f) { f[f.size() / 2] ^= 0x10; }},
                      Damage{"CheckValueWrong", [](auto& f) { f.back() ^= 1; }},
                      Damage{"OtherMagic",
                             [](auto& f) {
                                 f[0] = 'X';
                                 Reseal(f);
                             }},
                      Damage{"NextVersion",
                             [](auto& f) {
                                 f[4] = uint8_t(TrackCacheVersion + 1);
                                 Reseal(f);
                             }},
                      Damage{"OtherGameFolder",
                             [](auto& f) {
                                 // Only the letter case changes, "Games" to "games", and that
                                 // already counts as another folder.
                                 f[Find(f, "Games")] = 'g';
                                 Reseal(f);
                             }},
                      Damage{"StationCountTooHigh",
                             [](auto& f) {
                                 // A two-byte length stands before the name, and the four-byte
                                 // station count before that. This is the count's low byte, which
                                 // goes from 2 to 3.
                                 ++f[Find(f, "Rock") - 2 - 4];
                                 Reseal(f);
                             }},
                      Damage{"EntryCountTooHigh",
                             [](auto& f) {
                                 // The entry count starts right after the four letters of "Rock";
                                 // it goes from 5 to 6 while the entries stay the same.
                                 ++f[Find(f, "Rock") + 4];
                                 Reseal(f);
                             }},
                      Damage{"EntryCountTooLow",
                             [](auto& f) {
                                 // With 4 in place of 5, the bytes of the fifth entry are left
                                 // over.
                                 --f[Find(f, "Rock") + 4];
                                 Reseal(f);
                             }},
                      Damage{"NameLengthPastTheEnd",
                             [](auto& f) {
                                 // The byte before the name is the high byte of its length, so 12
                                 // becomes 0x7F0C, or 32524, far more than the file holds.
                                 f[Find(f, "01 Intro") - 1] = 0x7F;
                                 Reseal(f);
                             }},
                      Damage{"NulInAName",
                             [](auto& f) {
                                 // The stored length stays 12, so the zero byte lies inside the
                                 // name.
                                 f[Find(f, "Intro.mp3")] = 0;
                                 Reseal(f);
                             }},
                      Damage{"EmptyFileName",
                             [](auto& f) {
                                 const size_t at = Find(f, "01 Intro.mp3");
                                 // The low byte alone brings the length to 0, as the high byte of
                                 // 12 is 0 already. The 12 name bytes are then removed so that the
                                 // fields behind them still line up.
                                 f[at - 2] = 0;
                                 f.erase(f.begin() + long(at), f.begin() + long(at) + 12);
                                 Reseal(f);
                             }},
                      Damage{"FlagsOutOfRange",
                             [](auto& f) {
                                 // Skips the 10 letters of the name and two 8-byte fields, size
                                 // and write time, to reach the flags.
                                 f[Find(f, "broken.mp3") + 10 + 16] = 3;
                                 Reseal(f);
                             }},
                      Damage{"BytesAfterTheLastStation",
                             [](auto& f) {
                                 // Goes in front of the check value, so that Reseal counts it as
                                 // content.
                                 f.insert(f.end() - 4, uint8_t(0));
                                 Reseal(f);
                             }},
                      Damage{"OverTheSizeBound", [](auto& f) {
                                 f.resize(TrackCacheMaxBytes + 1);
                                 Reseal(f);
                             }}));

TEST(TrackCacheFormat, TextsTooLongForTheFormatAreNotWritten) {
    CacheBytes block;
    const std::string longTitle(TrackCacheMaxText + 1, 't');
    const std::string longName(TrackCacheMaxName + 1, 'n');
    EXPECT_FALSE(
        AppendCachedTrack(block, "a.mp3", 1, 2, true, 3, longTitle.c_str(), nullptr, nullptr));
    EXPECT_FALSE(AppendCachedTrack(block, longName.c_str(), 1, 2, true, 3, "t", nullptr, nullptr));
    EXPECT_EQ(block.length, 0u);  // nothing half written
    // Skipping one character leaves exactly TrackCacheMaxText, the longest text still accepted.
    // The same block is used again to show that the refusals left it usable.
    EXPECT_TRUE(
        AppendCachedTrack(block, "a.mp3", 1, 2, true, 3, longTitle.c_str() + 1, nullptr, nullptr));
    FreeCacheBytes(block);
}

}  // namespace
