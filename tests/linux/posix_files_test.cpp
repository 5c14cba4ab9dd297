/*
 * Runs the platform layer's file and text functions against real temporary folders and compares
 * the results with what a Windows caller expects: backslash paths, names that match in any letter
 * case, and Windows-1252 text. The find tests share a folder tree built afresh before each test,
 * and go through Enumerate, which turns one open, next and close cycle into a list that can be
 * compared. The later tests resolve, open and create files by names spelled differently from the
 * disk, then convert UTF-16 text from a table of cases.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/posix/posix_paths.h"
#include "core/platform.h"
#include "tests/support/plugin_fixture.h"

namespace {

// In the expected lists folders carry 0x10, names starting with a dot carry 0x02, and other files
// carry 0x80. A hidden folder therefore gives 0x10 + 0x02 = 0x12, while "." and ".." stay plain
// 0x10.
struct Entry {
    std::string name;
    uint32_t attributes;
    bool operator==(const Entry&) const = default;
};

// GoogleTest prints entries through this when a comparison fails, so the folder Sub reads
// "Sub:10".
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << e.name << ":" << std::hex << e.attributes;
}

// Everything an enumeration reports, in its order; none when it cannot open.
std::optional<std::vector<Entry>> Enumerate(const std::string& pattern) {
    PlatformFindData data = {};
    FindHandle find = PlatformFindFirst(pattern.c_str(), &data);
    // No handle means there is nothing to close. Returning nullopt keeps a failed open distinct
    // from a list, which holds at least one entry.
    if (find == nullptr) return std::nullopt;
    std::vector<Entry> entries;
    // Opening the find already puts the first match in data, so it is recorded before the next one
    // is asked for.
    do entries.push_back({data.name, data.attributes});
    while (PlatformFindNext(find, &data));
    PlatformFindClose(find);
    return entries;
}

class PosixFind : public ::testing::Test {
protected:
    // The names are chosen to trip a careless match: x.mp3 is a folder, d.mp3.txt has the
    // extension in the middle, and the letter cases are mixed.
    void SetUp() override {
        dir.MakeDir("Station/Sub");
        dir.MakeDir("Station/.hidden");
        dir.MakeDir("Station/x.mp3");
        dir.WriteFile("Station/b.MP3", "x");
        dir.WriteFile("Station/a.mp3", "x");
        dir.WriteFile("Station/c.txt", "x");
        dir.WriteFile("Station/.secret.mp3", "x");
        dir.WriteFile("Station/d.mp3.txt", "x");
        dir.WriteFile("Station/Zed.Mp3", "x");
    }
    std::string Folder() const { return dir.str() + "\\Station"; }
    TempDir dir;
};

// Plain byte order would put Sub and Zed.Mp3 before a.mp3. Compared in upper case, SUB falls
// between D.MP3.TXT and X.MP3.
TEST_F(PosixFind, StarListsEverythingWithDotsFirstInUpperCaseOrder) {
    const std::vector<Entry> expected = {
        {".", 0x10},     {"..", 0x10},    {".hidden", 0x12}, {".secret.mp3", 0x02},
        {"a.mp3", 0x80}, {"b.MP3", 0x80}, {"c.txt", 0x80},   {"d.mp3.txt", 0x80},
        {"Sub", 0x10},   {"x.mp3", 0x10}, {"Zed.Mp3", 0x80},
    };
    EXPECT_EQ(Enumerate(Folder() + "\\*"), expected);
}

// The pattern must match to the end of the name, which leaves out d.mp3.txt, and it does not look
// at the kind of entry, so the folder x.mp3 is listed.
TEST_F(PosixFind, ExtensionPatternIgnoresLetterCase) {
    const std::vector<Entry> expected = {
        {".secret.mp3", 0x02}, {"a.mp3", 0x80}, {"b.MP3", 0x80}, {"x.mp3", 0x10}, {"Zed.Mp3", 0x80},
    };
    EXPECT_EQ(Enumerate(Folder() + "\\*.mp3"), expected);
}

TEST_F(PosixFind, QuestionMarkMatchesOneCharacter) {
    const std::vector<Entry> expected = {{"a.mp3", 0x80}, {"b.MP3", 0x80}, {"x.mp3", 0x10}};
    EXPECT_EQ(Enumerate(Folder() + "\\?.MP3"), expected);
}

TEST_F(PosixFind, FolderOfThePatternFoundWhateverItsCase) {
    ASSERT_TRUE(Enumerate(dir.str() + "\\STATION\\SUB\\*").has_value());
    EXPECT_EQ(Enumerate(dir.str() + "/station/*.TXT")->size(), 2u);
}

// In turn: no name matches, the folder is missing, the pattern after the last separator is empty,
// and a file stands where a folder is needed.
TEST_F(PosixFind, NothingToEnumerateFailsToOpen) {
    EXPECT_EQ(Enumerate(Folder() + "\\*.wav"), std::nullopt);
    EXPECT_EQ(Enumerate(dir.str() + "\\Missing\\*"), std::nullopt);
    EXPECT_EQ(Enumerate(Folder() + "\\"), std::nullopt);
    EXPECT_EQ(Enumerate(Folder() + "\\a.mp3\\*"), std::nullopt);
}

TEST_F(PosixFind, NextAfterTheEndAndCloseOfNoneAreHarmless) {
    PlatformFindData data = {};
    EXPECT_FALSE(PlatformFindNext(nullptr, &data));
    PlatformFindClose(nullptr);
}

TEST(PosixPaths, ComponentsDifferingInCaseResolveAsOnWindows) {
    TempDir dir;
    dir.WriteFile("Game/Audio/Chat.wav", "RIFF");
    const std::string game = dir.str() + "/Game/";
    EXPECT_EQ(ResolveHostPath((game + "AUDIO\\CHAT.wav").c_str()),
              dir.str() + "/Game/Audio/Chat.wav");
    std::FILE* file = PlatformOpenFile((game + "audio\\chat.WAV").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char head[4] = {};
    EXPECT_EQ(std::fread(head, 1, 4, file), 4u);
    std::fclose(file);
    EXPECT_EQ(PlatformFileAttributes((game + "AUDIO").c_str()), FileAttributeDirectory);
    EXPECT_EQ(PlatformFileAttributes((game + "AUDIO\\none.wav").c_str()), InvalidFileAttributes);
}

// Needs a case-sensitive disk, where both folders can exist side by side. Asking for both
// spellings catches a lookup that takes the first name equal but for case.
TEST(PosixPaths, ExactSpellingWinsOverAnotherCase) {
    TempDir dir;
    dir.WriteFile("music/a.mp3", "lower");
    dir.WriteFile("MUSIC/a.mp3", "upper");
    EXPECT_EQ(ResolveHostPath((dir.str() + "\\MUSIC\\a.mp3").c_str()), dir.str() + "/MUSIC/a.mp3");
    EXPECT_EQ(ResolveHostPath((dir.str() + "\\music\\a.mp3").c_str()), dir.str() + "/music/a.mp3");
}

// The disk's names are UTF-8 (or, on older disks, Latin-1 bytes); the
// plug-in lists and opens them by their Windows-1252 spelling.
TEST(PosixNames, ListedAndOpenedByTheirCodePageSpelling) {
    TempDir dir;
    dir.WriteFile("Station/Caf\u00E9.mp3", "cafe");
    dir.WriteFile("Station/\u20ACuro.mp3", "euro");
    // A byte 0xE9 followed by "t" is not valid UTF-8, so this name has to be read as single bytes.
    dir.WriteFile("Station/\xE9t\xE9.mp3", "latin1");
    dir.WriteFile("Station/\u65E5\u672C.mp3", "cjk");
    dir.WriteFile("Station/\U0001F600.mp3", "emoji");
    const std::string folder = dir.str() + "\\Station\\";

    // In the order Windows gives: by the upper-cased UTF-16 form, so the euro
    // sign (0x20AC) comes after every Latin-1 letter.
    const std::vector<Entry> expected = {
        {"?.mp3", 0x80},         {"??.mp3", 0x80},      {"Caf\xE9.mp3", 0x80},
        {"\xE9t\xE9.mp3", 0x80}, {"\x80uro.mp3", 0x80},
    };
    // Characters outside the code page list as one "?" each, two for the CJK name and one for the
    // emoji. These names sort by that spelling, and "." (0x2E) before "?" (0x3F) puts "?.mp3"
    // first.
    EXPECT_EQ(Enumerate(folder + "*.mp3"), expected);

    struct Open {
        const char* name;
        const char* content;  // none: Windows could not open it by this name
    };
    for (const Open& open :
         {Open{"Caf\xE9.mp3", "cafe"}, Open{"CAF\xC9.MP3", "cafe"}, Open{"\x80URO.mp3", "euro"},
          Open{"\xC9T\xC9.mp3", "latin1"}, Open{"??.mp3", nullptr}, Open{"?.mp3", nullptr}}) {
        SCOPED_TRACE(open.name);
        std::FILE* file = PlatformOpenFile((folder + open.name).c_str(), "rb");
        if (open.content == nullptr) {
            EXPECT_EQ(file, nullptr);
            if (file != nullptr) std::fclose(file);
            continue;
        }
        ASSERT_NE(file, nullptr);
        // Zero-filled and read one byte short, so the text stays terminated for the comparison.
        char bytes[16] = {};
        std::fread(bytes, 1, sizeof bytes - 1, file);
        std::fclose(file);
        EXPECT_STREQ(bytes, open.content);
    }
}

TEST(PosixNames, NewFileGetsItsNameInUtf8) {
    TempDir dir;
    dir.MakeDir("M\u00FAsica");
    // The game folder's own part comes as the disk spells it.
    const std::string path = dir.str() + "/M\u00FAsica\\Caf\xE9.ini";
    ASSERT_TRUE(PlatformWriteProfileString("Keys", "Next", "78", path.c_str()));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "M\u00FAsica" / "Caf\u00E9.ini"));
    char value[8] = {};
    PlatformProfileString("KEYS", "NEXT", "", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, "78");
}

struct WideCase {
    const char* name;
    std::u16string wide;
    std::string ansi;
};

void PrintTo(const WideCase& c, std::ostream* out) { *out << c.name; }

class PosixWideToAnsi : public ::testing::TestWithParam<WideCase> {};

TEST_P(PosixWideToAnsi, ConvertsToWindows1252) {
    char out[512];
    // No length is passed: the conversion stops at the first zero unit, which c_str() supplies at
    // the end.
    PlatformWideToAnsi(reinterpret_cast<const uint16_t*>(GetParam().wide.c_str()), out, sizeof out);
    EXPECT_EQ(std::string(out), GetParam().ansi);
}

// U+0080 and U+0099 become "?" because bytes 0x80 and 0x99 belong to the euro and trademark signs,
// whereas the five unassigned bytes map to themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosixWideToAnsi,
    ::testing::Values(
        WideCase{"Ascii", u"Hello, World 123", "Hello, World 123"},
        WideCase{"Latin1", u"Caf\u00E9 \u00FF\u00A0\u00C4", "Caf\xE9 \xFF\xA0\xC4"},
        WideCase{"Cp1252Punctuation", u"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6",
                 "\x80\x82\x83\x84\x85\x86\x87\x88"},
        WideCase{"Cp1252Letters", u"\u2030\u0160\u2039\u0152\u017D\u2018\u2019\u201C",
                 "\x89\x8A\x8B\x8C\x8E\x91\x92\x93"},
        WideCase{"Cp1252Rest",
                 u"\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178",
                 "\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"},
        WideCase{"UnassignedBytesRoundTrip", u"\u0081\u008D\u008F\u0090\u009D",
                 "\x81\x8D\x8F\x90\x9D"},
        WideCase{"OtherControlsUnmappable", u"\u0080\u0099", "??"},
        WideCase{"Unmappable", u"\u4E2D\u0100\u0410", "???"},
        WideCase{"SurrogatePairIsOneCharacter", u"a\U0001F600b", "a?b"},
        WideCase{"LoneSurrogates", std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)},
                 "a?b?"},
        WideCase{"EndsAtZeroUnit", std::u16string(u"ab\0cd", 5), "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PosixWideToAnsiBuffer, WritesAtMostSizeMinusOneBytesAndANul) {
    const std::u16string wide(600, u'w');
    char out[8];
    // The fill makes an unwritten byte show up: all eight are compared, seven "w" and the NUL.
    std::memset(out, 'X', sizeof out);
    PlatformWideToAnsi(reinterpret_cast<const uint16_t*>(wide.c_str()), out, sizeof out);
    EXPECT_EQ(std::string(out, sizeof out), std::string(7, 'w') + '\0');
}

}  // namespace
