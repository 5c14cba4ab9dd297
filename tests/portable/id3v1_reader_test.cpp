/*
 * Checks how ReadId3v1Tags fills a track record's title, artist and album from the 128-byte tag at
 * the end of a file. The parameterised test writes each table row's bytes to a file, reads them
 * into a new record and compares all three fields. The tests on PluginTest instead start from
 * fields already filled, a missing file or a heap that refuses a request.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "library/id3_tags.h"
#include "library/library_heap.h"
#include "tests/support/id3_builder.h"
#include "tests/support/library_fixture.h"
#include "tests/support/plugin_fixture.h"

namespace {

using Field = std::optional<std::string>;

struct Id3v1Case {
    const char* name;
    std::string file;
    // No value means the field must stay unset; an empty string means it was set to an empty text,
    // which is what a blank field in a found tag gives.
    Field title;
    Field artist = std::nullopt;
    Field album = std::nullopt;
};

// GoogleTest calls this to show a failing parameter, which keeps the raw file bytes out of the
// output.
void PrintTo(const Id3v1Case& c, std::ostream* out) {
    *out << c.name;
}

std::string Audio() { return id3::FakeAudio(400); }

std::vector<Id3v1Case> Cases() {
    // Thirty bytes fill a tag field completely, so no NUL or space is left to mark where the text
    // ends.
    const std::string full(30, 'x');
    return {
        {"AllThreeFields", Audio() + id3::V1("Title", "Artist", "Album"), "Title", "Artist",
         "Album"},
        {"TrailingSpaces", Audio() + id3::V1("My Song", "", "", ' '), "My Song", "", ""},
        {"OnlySpacesGiveEmptyText", Audio() + id3::V1("", "", "", ' '), "", "", ""},
        {"TrailingNulsAndSpacesMixed", Audio() + id3::V1(std::string("Name\0 \0 ", 8), "A", "B"),
         "Name", "A", "B"},
        {"TextEndsAtFirstNul", Audio() + id3::V1(std::string("AB\0CD", 5), "", "", ' '), "AB", "",
         ""},
        {"InnerSpacesKept", Audio() + id3::V1("  Two  Words", "", ""), "  Two  Words", "", ""},
        {"FullThirtyBytes", Audio() + id3::V1(full, full, full), full, full, full},
        {"BytesTakenRaw", Audio() + id3::V1("Caf\xE9", "", ""), "Caf\xE9", "", ""},
        {"NoTagMarker", Audio() + "TAX" + id3::V1("Title", "", "").substr(3), std::nullopt},
        {"TagNotAtTheEnd", id3::V1("Title", "", "") + Audio(), std::nullopt},
        {"ExactlyATag", id3::V1("Only", "", ""), "Only", "", ""},
        {"ShorterThanATag", id3::V1("Short", "", "").substr(0, 127), std::nullopt},
        {"EmptyFile", "", std::nullopt},
    };
}

class Id3v1Reader : public ::testing::TestWithParam<Id3v1Case> {
protected:
    TempDir dir;
};

TEST_P(Id3v1Reader, ReadsFields) {
    const Id3v1Case& c = GetParam();
    OwnedRecord track(dir.WriteFile("track.mp3", c.file).string());
    ReadId3v1Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), c.title);
    EXPECT_EQ(TextOf(track.record.artist), c.artist);
    EXPECT_EQ(TextOf(track.record.album), c.album);
}

INSTANTIATE_TEST_SUITE_P(Cases, Id3v1Reader, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

using Id3v1ReaderRecord = PluginTest;

TEST_F(Id3v1ReaderRecord, FillsOnlyEmptyFields) {
    OwnedRecord track(
        game.WriteFile("t.mp3", Audio() + id3::V1("V1 title", "V1 artist", "V1 album")).string());
    track.record.title = LibraryCopyText("V2 title");
    // An empty text counts as unfilled just as a null pointer does: artist and album are both
    // taken from the tag, and only the title stands.
    track.record.artist = LibraryCopyText("");
    ReadId3v1Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), "V2 title");
    EXPECT_EQ(TextOf(track.record.artist), "V1 artist");
    EXPECT_EQ(TextOf(track.record.album), "V1 album");
}

TEST_F(Id3v1ReaderRecord, MissingFileLeavesFields) {
    OwnedRecord track((game.path() / "absent.mp3").string());
    ReadId3v1Tags(track.record);
    EXPECT_EQ(track.record.title, nullptr);
}

TEST_F(Id3v1ReaderRecord, TextCopyTheHeapRefusesLeavesFieldEmpty) {
    OwnedRecord track(game.WriteFile("t.mp3", Audio() + id3::V1("Title", "", "")).string());
    AllocationWatch watch;
    // Six bytes, the five letters and their NUL. The refused title must not stop the later fields,
    // so the artist still becomes an empty text.
    watch.RefuseSize(sizeof("Title"), 0);
    ReadId3v1Tags(track.record);
    EXPECT_EQ(track.record.title, nullptr);
    EXPECT_EQ(TextOf(track.record.artist), "");
}

}  // namespace
