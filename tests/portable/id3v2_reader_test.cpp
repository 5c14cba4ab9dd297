/*
 * Checks how ReadId3v2Tags turns the tag at the start of a file into a track record's title,
 * artist and album. Each table function builds whole files in memory around one subject, such as
 * extended headers, unsynchronisation or frame sizes, and one parameterised test writes, reads and
 * compares them all. The tests on PluginTest cover what a table row can't express: fields filled
 * beforehand, a missing file, and a heap that is watched or refuses requests.
 */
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
using namespace std::string_literals;

// One file and the texts expected from it. A field without a value must still be unset after the
// read, so each row also checks that nothing was stored where nothing should be. The name is a
// std::string because FramePastTheTagCases puts its names together at run time.
struct Id3v2Case {
    std::string name;
    std::string file;
    Field title;
    Field artist = std::nullopt;
    Field album = std::nullopt;
};

// GoogleTest calls this to show a failing parameter, which keeps the file's bytes out of the
// output.
void PrintTo(const Id3v2Case& c, std::ostream* out) { *out << c.name; }

// Stands behind the tag in most rows, so that a reader running over the tag's end would meet more
// bytes and not simply the end of the file.
std::string Audio() { return id3::FakeAudio(300); }

// The text frame a tag of `version` holds for `id`, encoded as given.
std::string TextFrame(int version, const std::string& id, uint8_t encoding,
                      const std::string& bytes) {
    // Text puts the encoding byte in front, so a frame's data is one byte longer than its text.
    return Frame(version, id, Text(encoding, bytes));
}

std::vector<Id3v2Case> Cases() {
    // With the encoding byte in front, 71 letters make 72 bytes. A reader that takes the size 200
    // for a synchsafe number would therefore stop exactly between the a's and the b's, and the
    // version 3 row would lose its b's.
    const std::string a71(71, 'a');
    const std::string b128(128, 'b');
    // The size bytes 00 00 00 C8: 200 as a plain number, 72 as a synchsafe one.
    const std::string sized200 = Text(0, a71 + b128);
    // Encoding byte 1 and the little-endian mark, for data handed straight to Frame. The odd-byte
    // row adds five bytes: A and B are whole units, and the last byte has no partner and is
    // dropped.
    const std::string lePrefix = "\x01\xFF\xFE";

    // Only a text with something in it is stored: "Second" replaces "First", but an empty or
    // NUL-only title does not. The longest text is 511 characters, counted in UTF-16 units and not
    // bytes: 600 units, 1200 bytes, still give 511 letters. A frame that does not fit ends the
    // walk and keeps what was read before it. The limit is the smaller of the claimed tag and the
    // file: in the last row a 100-byte frame fits the claimed 5000 bytes, but the file ends first,
    // so its partial text is not used.
    return {
        {"Version3Latin1", Tag(3, TextFrame(3, "TIT2", 0, "Hello")) + Audio(), "Hello"},
        {"Version4Latin1", Tag(4, TextFrame(4, "TIT2", 0, "Hello")) + Audio(), "Hello"},
        {"AllThreeFrames",
         Tag(3, TextFrame(3, "TIT2", 0, "T") + TextFrame(3, "TPE1", 0, "P") +
                    TextFrame(3, "TALB", 0, "A")) +
             Audio(),
         "T", "P", "A"},
        {"Version3SizeIsBigEndian", Tag(3, Frame(3, "TIT2", sized200)) + Audio(), a71 + b128},
        {"SameSizeBytesInVersion4ArePlain",
         // 00 00 00 C8 in a version-4 tag: no synchsafe number has a top bit
         // set, so the size is the plain 200, although the synchsafe reading
         // of 72 would land on a frame. The title frame takes in the bytes
         // of that frame, up to the zero in its size.
         Tag(4, std::string("TIT2") + id3::BigEndian32(200) + std::string(2, '\0') + Text(0, a71) +
                    TextFrame(4, "TPE1", 0, std::string(117, 'p'))) +
             Audio(),
         a71 + "TPE1"},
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
        // Preservation and read-only flags say nothing about the data.
        {"StatusFlagsIgnored", Tag(3, Frame(3, "TIT2", Text(0, "Flagged"), 0xE000)) + Audio(),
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

// Extended headers are skipped by their own size, checked against the tag.
std::vector<Id3v2Case> ExtendedHeaderCases() {
    // The frames' data is six bytes, and a size below 128 is written the same way in both
    // versions. What the versions disagree on here is how the extended header's own size is
    // counted.
    const std::string title = TextFrame(3, "TIT2", 0, "Title");
    const std::string title4 = TextFrame(4, "TIT2", 0, "Title");
    // Version 3 counts the bytes after the four size bytes, so a size of 6 puts the first frame 10
    // bytes in. Version 4 counts the size bytes too, so a size of 6 leaves only two more bytes
    // before the frame. A size that can't be right gives up the whole tag, unless a frame stands
    // where the header should: then "TIT2" is what was read as the size, and the walk starts right
    // there.
    return {
        {"Version3SizeLeavesItselfOut",
         Tag(3, id3::BigEndian32(6) + std::string(6, '\0') + title, 0x40) + Audio(), "Title"},
        {"Version3WithChecksum",
         Tag(3, id3::BigEndian32(10) + "\x80\x00\x00\x00\x00\x00\x12\x34\x56\x78"s + title, 0x40) +
             Audio(),
         "Title"},
        {"Version4SizeCountsItself",
         Tag(4, id3::Synchsafe(6) + "\x01\x00"s + title4, 0x40) + Audio(), "Title"},
        {"Version4WithChecksum",
         Tag(4, id3::Synchsafe(12) + "\x01\x20\x05\x01\x02\x03\x04\x05"s + title4, 0x40) + Audio(),
         "Title"},
        {"Version3PastTheTag", Tag(3, id3::BigEndian32(1000) + title, 0x40) + Audio(),
         std::nullopt},
        {"Version4PastTheTag", Tag(4, id3::Synchsafe(1000) + title4, 0x40) + Audio(), std::nullopt},
        {"Version4TooSmallToHoldItself", Tag(4, id3::Synchsafe(3) + title4, 0x40) + Audio(),
         std::nullopt},
        {"TagTooShortForTheSize", Tag(3, "\x00\x00"s, 0x40) + Audio(), std::nullopt},
        // The flag set and no extended header written: a frame stands where
        // it would be, and its size makes no sense as the header's.
        {"Version3FlagWithoutExtendedHeader",
         Tag(3, title + TextFrame(3, "TPE1", 0, "Artist"), 0x40) + Audio(), "Title", "Artist"},
        {"Version4FlagWithoutExtendedHeader",
         Tag(4, title4 + TextFrame(4, "TPE1", 0, "Artist"), 0x40) + Audio(), "Title", "Artist"},
        {"FlagWithNeitherHeaderNorFrame", Tag(3, "\x7F\x00\x00\x01Title"s, 0x40) + Audio(),
         std::nullopt},
    };
}

// Unsynchronised bytes (a 00 after each FF) are undone before the text is read.
std::vector<Id3v2Case> UnsynchronisationCases() {
    using id3::Unsynchronise;
    // Unsynchronised, these five bytes become six: 00 41 FF 00 E9 5A. If the added zero is not
    // taken out again, it ends the text after the FF, which is why the rows with clear flags
    // expect just "A\xFF".
    const std::string latin1 = Text(0, "A\xFF\xE9Z");
    const std::string expected = "A\xFF\xE9Z";
    // A frame of 255 data bytes has FF in its size: the header is undone too.
    const std::string long3 = TextFrame(3, "TIT2", 0, std::string(254, 'x'));
    // The size 10 covers two flag bytes, four of padding and a checksum of four FF bytes.
    // Unsynchronising adds a zero after each FF, so the header takes four bytes more in the file
    // than its size says. Skipping it by size works only once the whole body has been undone.
    const std::string crcHeader =
        id3::BigEndian32(10) + "\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF\xFF"s;
    // In version 3 the whole body is undone before the walk, so frame sizes count the restored
    // bytes: the rows wrap finished frames in Unsynchronise. In version 4 each frame is undone on
    // its own and its size counts the stored bytes, so there Frame wraps data already
    // unsynchronised. Either the frame's bit 0x0002 or the tag's bit 0x80 asks for it. With bit
    // 0x0001 four length bytes stand before the text and are skipped; two bytes of data can't hold
    // them, so that frame gives no text and the walk goes on to the next.
    return {
        {"Version3WholeBody",
         Tag(3, Unsynchronise(Frame(3, "TIT2", latin1) + TextFrame(3, "TPE1", 0, "Next")), 0x80) +
             Audio(),
         expected, "Next"},
        {"Version3FrameHeader",
         Tag(3, Unsynchronise(long3 + TextFrame(3, "TALB", 0, "After")), 0x80) + Audio(),
         std::string(254, 'x'), std::nullopt, "After"},
        {"Version3ExtendedHeaderUndoneFirst",
         Tag(3, Unsynchronise(crcHeader + Frame(3, "TIT2", latin1)), 0xC0) + Audio(), expected},
        {"Version3FlagClearKeepsBytes", Tag(3, Frame(3, "TIT2", Unsynchronise(latin1))) + Audio(),
         "A\xFF"},
        {"Version4FrameFlag",
         Tag(4, Frame(4, "TIT2", Unsynchronise(latin1), 0x0002) + TextFrame(4, "TPE1", 0, "Next")) +
             Audio(),
         expected, "Next"},
        {"Version4TagFlagCoversEveryFrame",
         Tag(4, Frame(4, "TIT2", Unsynchronise(latin1)), 0x80) + Audio(), expected},
        {"Version4FlagsClearKeepBytes", Tag(4, Frame(4, "TIT2", Unsynchronise(latin1))) + Audio(),
         "A\xFF"},
        {"Version4Utf16Mark",
         Tag(4, Frame(4, "TPE1", Unsynchronise(Text(1, id3::Utf16Le(u"ABC"))), 0x0002)) + Audio(),
         std::nullopt, "ABC"},
        {"Version4DataLengthBeforeData",
         Tag(4, Frame(4, "TIT2", id3::Synchsafe(5) + Unsynchronise(latin1), 0x0003)) + Audio(),
         expected},
        {"Version4DataLengthWithoutData",
         Tag(4, Frame(4, "TIT2", "\x00\x00"s, 0x0001) + TextFrame(4, "TPE1", 0, "Next")) + Audio(),
         std::nullopt, "Next"},
    };
}

// Frame format flags: compressed or encrypted data is not text, so such a
// frame leaves its field alone, even where its bytes would read as letters;
// a group byte is not part of the text.
std::vector<Id3v2Case> FrameFlagCases() {
    const std::string hello = Text(0, "Hello");
    // The leading zero is a valid encoding byte, so this data would be stored as Latin-1 text if
    // the flags were not looked at. A field left alone therefore shows that the flag itself was
    // obeyed.
    const std::string junk = Text(0, "x\x9C\xF3H");
    // An artist after the skipped frame shows that its size is still used to step over it and the
    // walk does not stop there.
    const std::string next3 = TextFrame(3, "TPE1", 0, "Next");
    const std::string next4 = TextFrame(4, "TPE1", 0, "Next");
    // The same bit differs between versions: 0x0040 marks encryption in version 3 but a group byte
    // in version 4, where version 3 uses 0x0020 for the group. When a version 4 frame has both a
    // group byte and a data length, the group byte comes first, so five bytes go before the text's
    // encoding byte. A frame with nothing but its group byte has no text and leaves the field
    // unset.
    return {
        {"Version3Compressed", Tag(3, Frame(3, "TIT2", junk, 0x0080) + next3) + Audio(),
         std::nullopt, "Next"},
        {"Version3CompressedKeepsEarlierTitle",
         Tag(3, Frame(3, "TIT2", hello) + Frame(3, "TIT2", junk, 0x0080)) + Audio(), "Hello"},
        {"Version3Encrypted", Tag(3, Frame(3, "TIT2", junk, 0x0040) + next3) + Audio(),
         std::nullopt, "Next"},
        {"Version3GroupByteBeforeText", Tag(3, Frame(3, "TIT2", "\x01"s + hello, 0x0020)) + Audio(),
         "Hello"},
        {"Version3GroupByteOnly", Tag(3, Frame(3, "TIT2", "\x01"s, 0x0020) + next3) + Audio(),
         std::nullopt, "Next"},
        {"Version4Compressed",
         Tag(4, Frame(4, "TIT2", id3::Synchsafe(6) + junk, 0x0009) + next4) + Audio(), std::nullopt,
         "Next"},
        {"Version4Encrypted", Tag(4, Frame(4, "TIT2", junk, 0x0004) + next4) + Audio(),
         std::nullopt, "Next"},
        {"Version4GroupByteBeforeText", Tag(4, Frame(4, "TIT2", "\x07"s + hello, 0x0040)) + Audio(),
         "Hello"},
        {"Version4GroupThenDataLength",
         Tag(4, Frame(4, "TIT2", "\x07"s + id3::Synchsafe(6) + hello, 0x0041)) + Audio(), "Hello"},
        {"Version4GroupByteOnly", Tag(4, Frame(4, "TIT2", "\x07"s, 0x0040) + next4) + Audio(),
         std::nullopt, "Next"},
        // Bits that mean unsynchronisation and a data length in version 4
        // mean nothing in version 3.
        {"Version3IgnoresVersion4Bits", Tag(3, Frame(3, "TIT2", hello, 0x000F)) + Audio(), "Hello"},
    };
}

// Version 2.2: three-character names, three-byte sizes, six-byte frame headers.
std::vector<Id3v2Case> Version22Cases() {
    // The 299 letters and their encoding byte make 300, size bytes 00 01 2C, so more than the
    // lowest byte has to be read. A version 3 frame inside such a tag is misread as the name "TIT"
    // with the digit 2 as the top byte of its size, far more than the tag holds, and ends the
    // walk. Tag flag 0x40 means compression here, not an extended header as in version 3, and the
    // whole tag is passed over.
    return {
        {"AllThreeFrames",
         Tag(2, TextFrame(2, "TT2", 0, "T") + TextFrame(2, "TP1", 0, "P") +
                    TextFrame(2, "TAL", 0, "A")) +
             Audio(),
         "T", "P", "A"},
        {"ThreeByteSize",
         Tag(2, TextFrame(2, "TT2", 0, std::string(299, 't')) + TextFrame(2, "TP1", 0, "P")) +
             Audio(),
         std::string(299, 't'), "P"},
        {"Utf16Text", Tag(2, TextFrame(2, "TAL", 1, id3::Utf16Le(u"Wide"))) + Audio(), std::nullopt,
         std::nullopt, "Wide"},
        {"PictureSkippedBySize",
         Tag(2, Frame(2, "PIC", TextFrame(2, "TT2", 0, "Inside")) + TextFrame(2, "TP1", 0, "P")) +
             Audio(),
         std::nullopt, "P"},
        {"OtherTextFramesDropped",
         Tag(2, TextFrame(2, "TT1", 0, "Group") + TextFrame(2, "TT2", 0, "Main")) + Audio(),
         "Main"},
        {"FourCharacterFramesNotRead", Tag(2, TextFrame(3, "TIT2", 0, "Long form")) + Audio(),
         std::nullopt},
        {"FrameRunningPastTagEndsWalk",
         Tag(2, TextFrame(2, "TT2", 0, "Kept") + id3::FrameWithSize(2, "TP1", 100, Text(0, "S"))) +
             Audio(),
         "Kept"},
        {"Unsynchronised",
         Tag(2, id3::Unsynchronise(TextFrame(2, "TT2", 0, "A\xFF\xE9Z")), 0x80) + Audio(),
         "A\xFF\xE9Z"},
        {"CompressedTagNotRead", Tag(2, TextFrame(2, "TT2", 0, "Packed"), 0x40) + Audio(),
         std::nullopt},
    };
}

// UTF-8 text converted to the code page; "?" where it has no character or the
// bytes are not UTF-8.
std::vector<Id3v2Case> Utf8Cases() {
    // Each accented letter is two bytes in UTF-8 and one in the code page. The limit of 511
    // applies to the converted characters: cutting the input at 511 bytes would leave only 255
    // whole letters.
    std::string manyAccents;
    for (int i = 0; i < 600; ++i) manyAccents += "\xC3\xA9";
    // A well-formed character the code page lacks becomes one "?", however many bytes it took.
    // Bytes that can't belong to any valid sequence get one each: two for C0 AF, three for the
    // surrogate ED A0 80, four for F4 90 80 80. A sequence that starts correctly but breaks off,
    // such as E2 82, gets a single mark, and the Z after it is kept. Byte-order marks vanish
    // wherever they stand. The literal before "CD" is split because the letters would otherwise be
    // taken as more digits of the hex escape.
    return {
        {"Latin1Letters", Tag(3, TextFrame(3, "TIT2", 3, "Cr\xC3\xA8me")) + Audio(), "Cr\xE8me"},
        {"Version4", Tag(4, TextFrame(4, "TPE1", 3, "Bj\xC3\xB6rk")) + Audio(), std::nullopt,
         "Bj\xF6rk"},
        {"CodePageAboveLatin1", Tag(3, TextFrame(3, "TIT2", 3, "\xE2\x82\xAC 5")) + Audio(),
         "\x80 5"},
        {"MissingFromCodePage", Tag(3, TextFrame(3, "TIT2", 3, "\xCE\xA9 mega")) + Audio(),
         "? mega"},
        {"FourByteCharacterIsOneMark",
         Tag(3, TextFrame(3, "TIT2", 3, "\xF0\x9F\x8E\xB5 Tune")) + Audio(), "? Tune"},
        {"StrayContinuationByte", Tag(3, TextFrame(3, "TIT2", 3, "A\x80Z")) + Audio(), "A?Z"},
        {"OverlongForm", Tag(3, TextFrame(3, "TIT2", 3, "A\xC0\xAFZ")) + Audio(), "A??Z"},
        {"EncodedSurrogate", Tag(3, TextFrame(3, "TIT2", 3, "A\xED\xA0\x80Z")) + Audio(), "A???Z"},
        {"AboveLastCodePoint", Tag(3, TextFrame(3, "TIT2", 3, "A\xF4\x90\x80\x80Z")) + Audio(),
         "A????Z"},
        {"CutOffSequence", Tag(3, TextFrame(3, "TIT2", 3, "A\xE2\x82Z")) + Audio(), "A?Z"},
        {"CutOffAtFrameEnd", Tag(3, TextFrame(3, "TIT2", 3, "AZ\xE2\x82")) + Audio(), "AZ?"},
        {"EndsAtNul", Tag(3, TextFrame(3, "TIT2", 3, std::string("Hi\0there", 8))) + Audio(), "Hi"},
        {"CutAt511Characters", Tag(3, TextFrame(3, "TIT2", 3, manyAccents)) + Audio(),
         std::string(511, '\xE9')},
        // A byte-order mark in front of the text is no character of it.
        {"LeadingByteOrderMarkDropped",
         Tag(3, TextFrame(3, "TIT2", 3, "\xEF\xBB\xBFHello")) + Audio(), "Hello"},
        {"Utf16MarkWrittenTwice",
         Tag(3, TextFrame(3, "TPE1", 1, "\xFF\xFE" + id3::Utf16Le(u"ABC"))) + Audio(), std::nullopt,
         "ABC"},
        {"Utf16BigEndianMarkWrittenTwice",
         Tag(3, TextFrame(3, "TPE1", 1, "\xFE\xFF" + id3::Utf16Be(u"ABC"))) + Audio(),
         std::nullopt, "ABC"},
        {"Utf16WithoutMarkFieldStartingWithOne",
         Tag(3, TextFrame(3, "TALB", 2, id3::Utf16Be(u"\uFEFFAlbum", false))) + Audio(),
         std::nullopt, std::nullopt, "Album"},
        // Encoding 2 says big-endian without a mark, yet a leading mark of
        // either order decides how the units are read.
        {"Utf16WithoutMarkHoldingLittleEndianMark",
         Tag(3, TextFrame(3, "TALB", 2, id3::Utf16Le(u"Album"))) + Audio(), std::nullopt,
         std::nullopt, "Album"},
        {"Utf16WithoutMarkHoldingBigEndianMark",
         Tag(3, TextFrame(3, "TALB", 2, id3::Utf16Be(u"Album"))) + Audio(), std::nullopt,
         std::nullopt, "Album"},
        // A mark inside the text (texts joined with their marks) is dropped too.
        {"Utf16MarkInsideText", Tag(3, TextFrame(3, "TPE1", 1, id3::Utf16Le(u"AB\uFEFFCD"))) + Audio(),
         std::nullopt, "ABCD"},
        {"Utf16BigEndianMarkInsideText",
         Tag(3, TextFrame(3, "TPE1", 2, id3::Utf16Be(u"AB\uFEFFCD\uFEFF", false))) + Audio(),
         std::nullopt, "ABCD"},
        {"Utf8MarkInsideText", Tag(3, TextFrame(3, "TIT2", 3, "AB\xEF\xBB\xBF" "CD")) + Audio(),
         "ABCD"},
    };
}

// Version 4 frame sizes some programs wrote as plain numbers.
std::vector<Id3v2Case> PlainSizeCases() {
    // Picture bytes that never look like a frame header or padding.
    const std::string picture(30000, '\xAB');
    // These follow the frame under test, so all three fields come out only if the walk found the
    // exact end of that frame.
    const std::string texts = TextFrame(4, "TIT2", 0, "Title") + TextFrame(4, "TPE1", 0, "Artist") +
                              TextFrame(4, "TALB", 0, "Album");
    // Stands before a frame that can't be stepped over, to show that what was read earlier
    // survives when the walk ends.
    const std::string kept = TextFrame(4, "TIT2", 0, "Kept");
    // Size bytes 00 00 01 80: 128 as a synchsafe number, 384 as a plain one.
    const auto sized384 = [](const std::string& data) {
        // Claims 384 whatever data it is given. With 200 bytes, the frame after it adds only 15,
        // so 384 runs past the tag. With 400 bytes the claimed end lies inside the data, 16 bytes
        // short of the next frame.
        return std::string("APIC") + id3::BigEndian32(384) + std::string(2, '\0') + data;
    };
    // The reader has to choose the reading of a size that leads to something believable. The
    // picture's 30000 has the size bytes 00 00 75 30, which as a synchsafe number is 117 * 128 +
    // 48 = 15024, in the middle of the picture; the plain reading lands on the title. In the
    // second row 15024 lands among zeros, which must not pass for padding, since a byte of 01 and
    // three more frames follow. Where neither reading leads anywhere, the walk ends and the artist
    // "Lost" is not picked up.
    return {
        {"PictureBeforeTexts",
         Tag(4, id3::FrameWithSize(3, "APIC", 30000, picture) + texts) + Audio(), "Title", "Artist",
         "Album"},
        {"ZerosInsidePictureAreNotPadding",
         Tag(4, id3::FrameWithSize(3, "APIC", 30000, std::string(29999, '\0') + "\x01") + texts) +
             Audio(),
         "Title", "Artist", "Album"},
        {"LongTextFrame",
         Tag(4, id3::FrameWithSize(3, "TIT2", 200, Text(0, std::string(199, 'x'))) +
                    TextFrame(4, "TPE1", 0, "Artist")) +
             Audio(),
         std::string(199, 'x'), "Artist"},
        {"PlainSizeToTheTagEnd",
         Tag(4, kept + id3::FrameWithSize(3, "APIC", 30000, picture)) + Audio(), "Kept"},
        {"PlainSizePastTheTag",
         Tag(4, kept + sized384(std::string(200, '\xAB')) + TextFrame(4, "TPE1", 0, "Lost")) +
             Audio(),
         "Kept"},
        {"BothReadingsInvalid",
         Tag(4, kept + sized384(std::string(400, '\xAB')) + TextFrame(4, "TPE1", 0, "Lost")) +
             Audio(),
         "Kept"},
        // Size bytes 00 00 00 85: 133 plain, and no synchsafe number has a top
        // bit set, although its reading of 5 lands on capital letters.
        {"SizeByteWithTopBitIsPlain",
         Tag(4, id3::FrameWithSize(3, "TXXX", 133,
                                   Text(0, "REPLAYGAIN_TRACK_GAIN" + std::string(111, '\0'))) +
                    texts) +
             Audio(),
         "Title", "Artist", "Album"},
        // Size bytes 00 00 01 00: 128 synchsafe lands inside capitals, whose
        // next letters make no frame size that fits; 256 plain lands on a frame.
        {"CapitalsAreNoFrameHeader",
         Tag(4, id3::FrameWithSize(3, "TXXX", 256, Text(0, std::string(255, 'A'))) + texts) +
             Audio(),
         "Title", "Artist", "Album"},
        // Size bytes 00 00 01 00 again: 128 synchsafe lands inside the picture,
        // 256 plain on a frame whose size bytes 00 00 00 80 read 0 as a
        // synchsafe number; only their top bit shows that a frame stands there.
        {"PictureThenFrameOf128",
         Tag(4, id3::FrameWithSize(3, "APIC", 256, std::string(256, '\xAB')) +
                    id3::FrameWithSize(3, "TXXX", 128, Text(0, std::string(127, 'x'))) +
                    TextFrame(4, "TIT2", 0, "Title")) +
             Audio(),
         "Title"},
    };
}

// A last frame whose size claims 1 to 10 bytes past the end of the tag, for
// each header size (6 bytes in version 2, 10 in versions 3 and 4): the walk
// stops before it, so nothing past the tag is read as its text.
std::vector<Id3v2Case> FramePastTheTagCases() {
    // Thirty rows, ten for each version. Audio follows the tag, so the file does hold the bytes
    // that the oversized frame claims, and only a check against the tag's end can stop them from
    // being read.
    std::vector<Id3v2Case> cases;
    const std::string data = Text(0, "Past");
    for (int version : {2, 3, 4}) {
        const std::string title = TextFrame(version, version == 2 ? "TT2" : "TIT2", 0, "Kept");
        const std::string artistId = version == 2 ? "TP1" : "TPE1";
        // Ten is the longest frame header. A check that forgot to count the header would let
        // through sizes up to that many bytes too large: in version 3, header and data make 15
        // bytes, and a claim of 15 would seem to fit.
        for (uint32_t past = 1; past <= 10; ++past) {
            // The data is five bytes, the encoding byte and "Past", so the claims run from 6 to
            // 15.
            const uint32_t claimed = uint32_t(data.size()) + past;
            // GoogleTest wants each name within a suite to be unique and made of letters, digits
            // and underscores, so version and byte count are both part of it.
            cases.push_back(
                {"Version" + std::to_string(version) + "Claims" + std::to_string(past) +
                     "BytesPastTheTag",
                 Tag(version, title + id3::FrameWithSize(version, artistId, claimed, data)) +
                     Audio(),
                 "Kept"});
        }
    }
    return cases;
}

class Id3v2Reader : public ::testing::TestWithParam<Id3v2Case> {
protected:
    // GoogleTest builds a new fixture for each case, so every row gets its own directory and can
    // use the same file name.
    TempDir dir;
};

// The record starts with its fields unset, and all three are compared in every row, including
// those a row says nothing about.
TEST_P(Id3v2Reader, ReadsTextFrames) {
    const Id3v2Case& c = GetParam();
    OwnedRecord track(dir.WriteFile("track.mp3", c.file).string());
    ReadId3v2Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), c.title);
    EXPECT_EQ(TextOf(track.record.artist), c.artist);
    EXPECT_EQ(TextOf(track.record.album), c.album);
}

const auto CaseName = [](const auto& info) { return std::string(info.param.name); };
// Each table gets a prefix of its own, since some case names, such as AllThreeFrames, occur in
// more than one of them.
INSTANTIATE_TEST_SUITE_P(Cases, Id3v2Reader, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(ExtendedHeader, Id3v2Reader, ::testing::ValuesIn(ExtendedHeaderCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Unsynchronisation, Id3v2Reader,
                         ::testing::ValuesIn(UnsynchronisationCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(FrameFlags, Id3v2Reader, ::testing::ValuesIn(FrameFlagCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Version22, Id3v2Reader, ::testing::ValuesIn(Version22Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Utf8, Id3v2Reader, ::testing::ValuesIn(Utf8Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(PlainFrameSizes, Id3v2Reader, ::testing::ValuesIn(PlainSizeCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(FramePastTheTag, Id3v2Reader, ::testing::ValuesIn(FramePastTheTagCases()),
                         CaseName);

using Id3v2ReaderRecord = PluginTest;

// Unlike the ID3v1 reader, which fills only empty fields, this one overwrites a text that is
// already there. A field the tag has no frame for is neither cleared nor set to an empty text: the
// album stays and the artist remains null.
TEST_F(Id3v2ReaderRecord, ReplacesEarlierTextsAndKeepsUntouchedFields) {
    OwnedRecord track(game.WriteFile("t.mp3", Tag(4, TextFrame(4, "TIT2", 0, "New"))).string());
    track.record.title = LibraryCopyText("Old");
    track.record.album = LibraryCopyText("Album");
    ReadId3v2Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), "New");
    EXPECT_EQ(TextOf(track.record.album), "Album");
    EXPECT_EQ(track.record.artist, nullptr);
}

// A file that can't be opened must not cost the record the texts it already has.
TEST_F(Id3v2ReaderRecord, MissingFileLeavesFields) {
    OwnedRecord track((game.path() / "absent.mp3").string());
    track.record.title = LibraryCopyText("Kept");
    ReadId3v2Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), "Kept");
}

// A file whose header claims the largest tag: only what the file holds is
// asked of the heap, whether the file ends within the first read or after it.
TEST_F(Id3v2ReaderRecord, HugeClaimAllocatesOnlyWhatTheFileHolds) {
    for (size_t audio : {size_t(1000), size_t(20000)}) {
        SCOPED_TRACE(audio);
        // The claimed size, the largest that four synchsafe bytes can express, makes the audio
        // part of the tag too. The walk therefore runs on into it after the title, and must keep
        // the title whatever it meets there.
        const std::string body = TextFrame(3, "TIT2", 0, "Small") + id3::FakeAudio(audio);
        OwnedRecord track(
            game.WriteFile("t.mp3", id3::TagWithDeclaredSize(3, 0x0FFFFFFF, body)).string());
        // Set up after the record, so that only the read itself is measured.
        AllocationWatch watch;
        ReadId3v2Tags(track.record);
        EXPECT_EQ(TextOf(track.record.title), "Small");
        // The bound leaves out the ten bytes of the tag header, so a buffer for the whole file
        // would already be too large.
        EXPECT_LE(watch.LargestRequest(), body.size());
    }
}

TEST_F(Id3v2ReaderRecord, TagBodyTheHeapRefusesIsSkipped) {
    OwnedRecord track(
        game.WriteFile("t.mp3", Tag(3, TextFrame(3, "TIT2", 0, "Title")) + Audio()).string());
    track.record.artist = LibraryCopyText("Kept");
    AllocationWatch watch;
    // The body is 16 bytes, a ten-byte frame header and six of data, and is refused. A copy of
    // "Title" needs only six and would be granted, so the null title comes from the body that
    // could not be loaded and not from a failed text copy.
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
    // Six bytes, the size of the new title with its NUL; the 16-byte tag body is still granted, so
    // the read gets as far as storing the text. The old title may be given up only once its
    // replacement has been allocated, otherwise the field would end up empty here.
    watch.RefuseSize(sizeof("Title"), 0);
    ReadId3v2Tags(track.record);
    EXPECT_EQ(TextOf(track.record.title), "Kept");
}

}  // namespace
