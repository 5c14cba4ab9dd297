#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/id3_tags.h"
#include "library/library_heap.h"
#include "tests/support/id3_builder.h"
#include "tests/support/library_fixture.h"
#include "tests/support/plugin_fixture.h"

namespace {

using id3::Frame;
using id3::Tag;
using id3::Text;
using Field = std::optional<std::string>;

struct Id3v2Case {
    const char* name;
    std::string file;
    Field title;
    Field artist = std::nullopt;
    Field album = std::nullopt;
};

void PrintTo(const Id3v2Case& c, std::ostream* out) {
    *out << c.name;
}

std::string Audio() { return id3::FakeAudio(300); }

// The text frame a tag of `version` holds for `id`, encoded as given.
std::string TextFrame(int version, const std::string& id, uint8_t encoding,
                      const std::string& bytes) {
    return Frame(version, id, Text(encoding, bytes));
}

std::vector<Id3v2Case> Cases() {
    const std::string a71(71, 'a');
    const std::string b128(128, 'b');
    // The size bytes 00 00 00 C8: 200 as a plain number, 72 as a synchsafe one.
    const std::string sized200 = Text(0, a71 + b128);
    const std::string lePrefix = "\x01\xFF\xFE";

    return {
        {"Version3Latin1", Tag(3, TextFrame(3, "TIT2", 0, "Hello")) + Audio(), "Hello"},
        {"Version4Latin1", Tag(4, TextFrame(4, "TIT2", 0, "Hello")) + Audio(), "Hello"},
        {"AllThreeFrames",
         Tag(3, TextFrame(3, "TIT2", 0, "T") + TextFrame(3, "TPE1", 0, "P") +
                    TextFrame(3, "TALB", 0, "A")) +
             Audio(),
         "T", "P", "A"},
        {"Version3SizeIsBigEndian", Tag(3, Frame(3, "TIT2", sized200)) + Audio(), a71 + b128},
        {"SameSizeBytesInVersion4Read72",
         // 00 00 00 C8 in a version-4 tag: 72 bytes of data, so the title is
         // the 71 bytes after the encoding byte.
         Tag(4, std::string("TIT2") + id3::BigEndian32(200) + std::string(2, '\0') + sized200) +
             Audio(),
         a71},
        {"Utf16LittleEndianMarkWithoutTerminator",
         Tag(3, TextFrame(3, "TPE1", 1, id3::Utf16Le(u"ABC")) + TextFrame(3, "TALB", 0, "Next")) +
             Audio(),
         std::nullopt, "ABC", "Next"},
        {"Utf16BigEndianMark", Tag(3, TextFrame(3, "TPE1", 1, id3::Utf16Be(u"ABC"))) + Audio(),
         std::nullopt, "ABC"},
        {"Utf16WithoutMark", Tag(3, TextFrame(3, "TPE1", 1, id3::Utf16Le(u"ABC", false))) + Audio(),
         std::nullopt},
        {"Utf16MarkOtherBytes",
         Tag(3, TextFrame(3, "TPE1", 1, std::string("\x41\x00", 2) + id3::Utf16Le(u"ABC", false))) +
             Audio(),
         std::nullopt},
        {"Utf16TooShortForMark", Tag(3, Frame(3, "TPE1", "\x01\xFF")) + Audio(), std::nullopt},
        {"Utf16OddByteDropped",
         Tag(3, Frame(3, "TPE1", lePrefix + std::string("A\0B\0C", 5))) + Audio(), std::nullopt,
         "AB"},
        {"Utf16EndsAtZeroUnit",
         Tag(3, TextFrame(3, "TPE1", 1, id3::Utf16Le(std::u16string(u"AB\0CD", 5)))) + Audio(),
         std::nullopt, "AB"},
        {"Utf16BigEndianWithoutMark",
         Tag(3, TextFrame(3, "TALB", 2, id3::Utf16Be(u"Album", false))) + Audio(), std::nullopt,
         std::nullopt, "Album"},
        {"Utf8StoredRaw", Tag(3, TextFrame(3, "TIT2", 3, "Caf\xC3\xA9")) + Audio(), "Caf\xC3\xA9"},
        {"Latin1StoredRaw", Tag(3, TextFrame(3, "TIT2", 0, "Caf\xE9")) + Audio(), "Caf\xE9"},
        {"EncodingAboveThree", Tag(3, TextFrame(3, "TIT2", 4, "Hello")) + Audio(), std::nullopt},
        {"TextEndsAtNul", Tag(3, TextFrame(3, "TIT2", 0, std::string("Hi\0there", 8))) + Audio(),
         "Hi"},
        {"OnlyEncodingByte", Tag(3, Frame(3, "TIT2", std::string(1, '\0'))) + Audio(),
         std::nullopt},
        {"Latin1CutAt511Bytes", Tag(3, TextFrame(3, "TIT2", 0, std::string(600, 'x'))) + Audio(),
         std::string(511, 'x')},
        {"Latin1Of511BytesKept", Tag(3, TextFrame(3, "TIT2", 0, std::string(511, 'x'))) + Audio(),
         std::string(511, 'x')},
        {"Utf16CutAt511Units",
         Tag(3, TextFrame(3, "TIT2", 1, id3::Utf16Le(std::u16string(600, u'y')))) + Audio(),
         std::string(511, 'y')},
        {"Utf16BigEndianCutAt511Units",
         Tag(3, TextFrame(3, "TIT2", 2, id3::Utf16Be(std::u16string(600, u'z'), false))) + Audio(),
         std::string(511, 'z')},
        {"LaterTitleWins",
         Tag(3, TextFrame(3, "TIT2", 0, "First") + TextFrame(3, "TIT2", 0, "Second")) + Audio(),
         "Second"},
        {"EmptyLaterTitleKeepsEarlier",
         Tag(3, TextFrame(3, "TIT2", 0, "First") + TextFrame(3, "TIT2", 0, "")) + Audio(), "First"},
        {"NulOnlyLaterTitleKeepsEarlier",
         Tag(3, TextFrame(3, "TIT2", 0, "First") + TextFrame(3, "TIT2", 0, std::string(4, '\0'))) +
             Audio(),
         "First"},
        {"OtherTextFramesDropped",
         Tag(3, TextFrame(3, "TIT3", 0, "Sub") + TextFrame(3, "TPE2", 0, "Band") +
                    TextFrame(3, "TIT2", 0, "Main")) +
             Audio(),
         "Main"},
        {"NonTextFrameSkippedBySize",
         // The picture's data holds what would be a title frame if it were looked at.
         Tag(3, Frame(3, "APIC", TextFrame(3, "TIT2", 0, "Inside")) +
                    TextFrame(3, "TPE1", 0, "After")) +
             Audio(),
         std::nullopt, "After"},
        {"PaddingEndsWalk",
         Tag(3, TextFrame(3, "TIT2", 0, "Kept") + std::string(20, '\0') +
                    TextFrame(3, "TPE1", 0, "Hidden")) +
             Audio(),
         "Kept"},
        {"PaddingAfterLastFrame", Tag(3, TextFrame(3, "TIT2", 0, "Kept"), 0, 500) + Audio(),
         "Kept"},
        {"FrameRunningPastTagEndsWalk",
         Tag(3, TextFrame(3, "TIT2", 0, "Kept") +
                    id3::FrameWithSize(3, "TPE1", 100, Text(0, "Short"))) +
             Audio(),
         "Kept"},
        {"TooFewBytesForAFrameHeader",
         Tag(3, TextFrame(3, "TIT2", 0, "Kept") + "TPE1\0\0") + Audio(), "Kept"},
        // Undoing unsynchronisation would drop the 00 after FF and keep E0 Z.
        {"UnsynchronisationFlagIgnored",
         Tag(3, TextFrame(3, "TIT2", 0, std::string("A\xFF\x00\xE0Z", 5)), 0x80) + Audio(),
         "A\xFF"},
        {"ExtendedHeaderReadAsFrame",
         // Size 6, no flags, no padding: as a frame its size bytes are 0 and the walk ends.
         Tag(3, id3::BigEndian32(6) + std::string(6, '\0') + TextFrame(3, "TIT2", 0, "Hidden"),
             0x40) +
             Audio(),
         std::nullopt},
        {"Version2TagWalkedWithTenByteFrames",
         Tag(2, Frame(2, "TT2", Text(0, "Short form"))) + Audio(), std::nullopt},
        {"Version2TagWithTenByteFrames", Tag(2, TextFrame(3, "TIT2", 0, "Long form")) + Audio(),
         "Long form"},
        {"FrameFlagsIgnored", Tag(3, Frame(3, "TIT2", Text(0, "Flagged"), 0x00C0)) + Audio(),
         "Flagged"},
        {"NoTagAtAll", Audio(), std::nullopt},
        {"LowerCaseIdentifier",
         std::string("id3") + Tag(3, TextFrame(3, "TIT2", 0, "X")).substr(3) + Audio(),
         std::nullopt},
        {"ShortHeader", "ID3\x03\x00", std::nullopt},
        {"EmptyFile", "", std::nullopt},
        {"EmptyTag", Tag(3, "") + Audio(), std::nullopt},
        {"TagClaimsMoreThanFileHolds",
         id3::TagWithDeclaredSize(3, 0x0FFFFFFF, TextFrame(3, "TIT2", 0, "Read")), "Read"},
        {"TruncatedFrameNotInterpreted",
         id3::TagWithDeclaredSize(3, 5000,
                                  TextFrame(3, "TIT2", 0, "Read") +
                                      id3::FrameWithSize(3, "TPE1", 100, Text(0, "Cut off"))),
         "Read"},
    };
}

class Id3v2Reader : public ::testing::TestWithParam<Id3v2Case> {
protected:
    TempDir dir;
};

TEST_P(Id3v2Reader, ReadsTextFrames) {
    const Id3v2Case& c = GetParam();
    OwnedRecord track(dir.WriteFile("track.mp3", c.file).string());
    ReadId3v2Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), c.title);
    EXPECT_EQ(TextOf(track.record.artist), c.artist);
    EXPECT_EQ(TextOf(track.record.album), c.album);
}

INSTANTIATE_TEST_SUITE_P(Cases, Id3v2Reader, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

using Id3v2ReaderRecord = PluginTest;

TEST_F(Id3v2ReaderRecord, ReplacesEarlierTextsAndKeepsUntouchedFields) {
    OwnedRecord track(game.WriteFile("t.mp3", Tag(4, TextFrame(4, "TIT2", 0, "New"))).string());
    track.record.title = LibraryCopyText("Old");
    track.record.album = LibraryCopyText("Album");
    ReadId3v2Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), "New");
    EXPECT_EQ(TextOf(track.record.album), "Album");
    EXPECT_EQ(track.record.artist, nullptr);
}

TEST_F(Id3v2ReaderRecord, MissingFileLeavesFields) {
    OwnedRecord track((game.path() / "absent.mp3").string());
    track.record.title = LibraryCopyText("Kept");
    ReadId3v2Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), "Kept");
}

// A small file whose header claims the largest tag: only what the file holds
// is asked of the heap.
TEST_F(Id3v2ReaderRecord, HugeClaimAllocatesOnlyWhatTheFileHolds) {
    const std::string body = TextFrame(3, "TIT2", 0, "Small") + id3::FakeAudio(1000);
    OwnedRecord track(
        game.WriteFile("t.mp3", id3::TagWithDeclaredSize(3, 0x0FFFFFFF, body)).string());
    AllocationWatch watch;
    ReadId3v2Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), "Small");
    EXPECT_LE(watch.LargestRequest(), body.size());
}

TEST_F(Id3v2ReaderRecord, TagBodyTheHeapRefusesIsSkipped) {
    OwnedRecord track(
        game.WriteFile("t.mp3", Tag(3, TextFrame(3, "TIT2", 0, "Title")) + Audio()).string());
    track.record.artist = LibraryCopyText("Kept");
    AllocationWatch watch;
    watch.RefuseAbove(8);
    ReadId3v2Tags(track.record);
    EXPECT_EQ(track.record.title, nullptr);
    EXPECT_EQ(TextOf(track.record.artist), "Kept");
}

TEST_F(Id3v2ReaderRecord, TextCopyTheHeapRefusesKeepsEarlierText) {
    OwnedRecord track(
        game.WriteFile("t.mp3", Tag(3, TextFrame(3, "TIT2", 0, "Title")) + Audio()).string());
    track.record.title = LibraryCopyText("Kept");
    AllocationWatch watch;
    watch.RefuseSize(sizeof("Title"), 0);
    ReadId3v2Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), "Kept");
}

}  // namespace
