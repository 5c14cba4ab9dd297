// The profile functions of the OS seam. The same cases run against our own
// reader on Linux and against the system's functions under Wine, which is the
// reference: where the two differed, ours was made to do what Wine does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/platform.h"
#include "tests/support/plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProfileFile : public ::testing::Test {
protected:
    // The plug-in's form of a path below the folder: backslashes throughout.
    std::string HostPath(const std::string& relative) const { return dir.str() + "\\" + relative; }

    std::string Read(const char* section, const char* key, uint32_t size = 64) const {
        char out[256] = "untouched";
        const uint32_t length = PlatformProfileString(section, key, "fallback", out, size,
                                                      HostPath("test.ini").c_str());
        EXPECT_EQ(length, std::string(out).size());
        return out;
    }

    TempDir dir;
};

const char* const SampleFile =
    "; a comment\r\n"
    "[Keys]\r\n"
    "Plain=abc\r\n"
    "  Padded  =   two words  \r\n"
    "Double=\"quoted \"\r\n"
    "Single='x'\r\n"
    "Mixed=\"x'\r\n"
    "Empty=\r\n"
    "Number=42\r\n"
    "[Other]\r\n"
    "Plain=other\r\n";

TEST_F(ProfileFile, ReadsValuesAsTheSystemFunctionsDo) {
    dir.WriteFile("test.ini", SampleFile);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Keys", "Plain", "abc"},
        {"KEYS", "plain", "abc"},         // sections and keys without regard to case
        {"keys", "PADDED", "two words"},  // blanks around key and value trimmed
        {"Keys", "Double", "quoted "},    // matching quotes removed, inner text kept
        {"Keys", "Single", "x"},
        {"Keys", "Mixed", "\"x'"},  // quotes that do not match stay
        {"Keys", "Empty", ""},      // present but empty is not missing
        {"Other", "Plain", "other"},
        {"Keys", "Missing", "fallback"},
        {"Nowhere", "Plain", "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(Read(c.section, c.key), c.expected);
    }
}

TEST_F(ProfileFile, AValueLongerThanTheBufferIsCut) {
    dir.WriteFile("test.ini", SampleFile);
    EXPECT_EQ(Read("Keys", "Plain", 3), "ab");
    EXPECT_EQ(Read("Keys", "Padded", 4), "two");
}

TEST_F(ProfileFile, MissingFileGivesTheFallback) {
    EXPECT_EQ(Read("Keys", "Plain"), "fallback");
    EXPECT_EQ(PlatformProfileInt("Keys", "Number", 7, HostPath("test.ini").c_str()), 7u);
    EXPECT_FALSE(fs::exists(dir.path() / "test.ini"));
}

TEST_F(ProfileFile, ReadsIntegers) {
    struct Case {
        const char* value;
        uint32_t expected;
    };
    const Case cases[] = {
        {"42", 42},   {"-7", uint32_t(-7)}, {"-1", 0xFFFFFFFFu}, {"12abc", 12},  {"abc", 0},
        {"  9  ", 9}, {"0x1F", 31},         {"162", 162},        {"\"34\"", 34},  // quotes are
                                                                                  // removed before
                                                                                  // the number is
                                                                                  // read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        dir.WriteFile("test.ini", std::string("[S]\r\nK=") + c.value + "\r\n");
        EXPECT_EQ(PlatformProfileInt("S", "K", 5, HostPath("test.ini").c_str()), c.expected);
        EXPECT_EQ(PlatformProfileInt("s", "k", 5, HostPath("test.ini").c_str()), c.expected);
    }
    EXPECT_EQ(PlatformProfileInt("S", "Missing", 5, HostPath("test.ini").c_str()), 5u);
    EXPECT_EQ(PlatformProfileInt("S", "Missing", -3, HostPath("test.ini").c_str()), uint32_t(-3));
}

TEST_F(ProfileFile, EveryReadSeesTheFileAsItIsNow) {
    dir.WriteFile("test.ini", "[S]\r\nK=1\r\n");
    EXPECT_EQ(Read("S", "K"), "1");
    dir.WriteFile("test.ini", "[S]\r\nK=2\r\n");
    EXPECT_EQ(Read("S", "K"), "2");
    fs::remove(dir.path() / "test.ini");
    EXPECT_EQ(Read("S", "K"), "fallback");
}

TEST_F(ProfileFile, WritingBuildsTheFileWithCrLfLines) {
    const std::string path = HostPath("test.ini");
    const fs::path file = dir.path() / "test.ini";
    EXPECT_TRUE(PlatformWriteProfileString("S", "k", "v", path.c_str()));
    EXPECT_EQ(FileBytes(file), "[S]\r\nk=v\r\n");

    // A missing key goes to the end of its section, a missing section to the
    // end of the file.
    EXPECT_TRUE(PlatformWriteProfileString("S", "k2", "w", path.c_str()));
    EXPECT_TRUE(PlatformWriteProfileString("T", "a", "1", path.c_str()));
    EXPECT_TRUE(PlatformWriteProfileString("S", "k3", "x y", path.c_str()));
    EXPECT_EQ(FileBytes(file), "[S]\r\nk=v\r\nk2=w\r\nk3=x y\r\n[T]\r\na=1\r\n");

    // An existing key, found without regard to case, gets its new text.
    EXPECT_TRUE(PlatformWriteProfileString("t", "A", "22", path.c_str()));
    EXPECT_EQ(Read("T", "a"), "22");
    const std::string after = FileBytes(file);
    EXPECT_TRUE(after.starts_with("[S]\r\nk=v\r\nk2=w\r\nk3=x y\r\n[T]\r\n")) << after;
    EXPECT_TRUE(after.ends_with("=22\r\n")) << after;
    EXPECT_EQ(after.find("a=1"), std::string::npos) << after;
}

// Wine's profile writer rewrites the file without its blank lines, so only
// what every implementation keeps is checked: comments, other sections and
// keys, and the new key inside its own section.
TEST_F(ProfileFile, WritingKeepsTheRestOfTheFile) {
    dir.WriteFile("test.ini", "; note\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    EXPECT_TRUE(PlatformWriteProfileString("A", "z", "3", HostPath("test.ini").c_str()));
    const std::string after = FileBytes(dir.path() / "test.ini");
    EXPECT_TRUE(after.starts_with("; note\r\n[A]\r\nx=1\r\nz=3\r\n")) << after;
    EXPECT_TRUE(after.ends_with("[B]\r\ny=2\r\n")) << after;
}

TEST_F(ProfileFile, WritingNeverCreatesAFolder) {
    const std::string path = HostPath("missing\\test.ini");
    EXPECT_FALSE(PlatformWriteProfileString("S", "k", "v", path.c_str()));
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST_F(ProfileFile, APathNamingAFolderIsNoFile) {
    dir.MakeDir("test.ini");
    EXPECT_FALSE(PlatformWriteProfileString("S", "k", "v", HostPath("test.ini").c_str()));
    EXPECT_EQ(Read("S", "k"), "fallback");
    EXPECT_TRUE(fs::is_directory(dir.path() / "test.ini"));
}

TEST_F(ProfileFile, FolderNamesAreFoundWithoutRegardToCase) {
    dir.MakeDir("scripts");
    EXPECT_TRUE(PlatformWriteProfileString("S", "k", "v", HostPath("SCRIPTS\\Test.ini").c_str()));
    EXPECT_EQ(FileBytes(dir.path() / "scripts" / "Test.ini"), "[S]\r\nk=v\r\n");
}

// The files where profile readers differ: byte-order marks, odd lines, a
// section given twice, line ends other than CR LF. Each is read, and written
// once where the writer's result is the same byte for byte under Wine.
std::string Utf16(std::string_view latin1, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : latin1) {
        const char units[2] = {bigEndian ? '\0' : c, bigEndian ? c : '\0'};
        out.append(units, 2);
    }
    return out;
}

struct Lookup {
    const char* section;
    const char* key;
    const char* expected;
};

struct Write {
    const char* section = nullptr;  // none: the case only reads
    const char* key = nullptr;
    const char* value = nullptr;
    std::string after;  // the whole file afterwards
};

struct FileCase {
    const char* name;
    std::string bytes;
    std::vector<Lookup> reads;
    Write write;
};

const char* const Mixed = "[Keys]\r\nA=1\r\nB=Cr\xE8me\r\n[Two]\r\nC=3\r\n";
const char* const MixedWritten = "[Keys]\r\nA=1\r\nB=Cr\xE8me\r\nD=\xE8\r\n[Two]\r\nC=3\r\n";
const std::vector<Lookup> MixedReads = {
    {"Keys", "A", "1"}, {"Keys", "B", "Cr\xE8me"}, {"Two", "C", "3"}};

const std::vector<FileCase> FileCases = {
    // A file with a UTF-16 byte-order mark is Unicode: its text reaches the
    // plug-in in the ANSI code page and what the plug-in writes goes back as
    // Unicode. (A UTF-8 mark is read as Windows reads it, where Wine differs:
    // tests/linux/profile_utf8_mark_test.cpp.)
    {"UTF-16 with its mark",
     Utf16(Mixed, false),
     MixedReads,
     {"Keys", "D", "\xE8", Utf16(MixedWritten, false)}},
    {"UTF-16 big-endian with its mark",
     Utf16("[Keys]\r\nA=1\r\n", true),
     {{"Keys", "A", "1"}},
     {"Keys", "D", "x", Utf16("[Keys]\r\nA=1\r\nD=x\r\n", true)}},
    // A key line without "=" has a key but no value: reads give the fallback,
    // a write gives it one.
    {"key line without =",
     "[Keys]\r\nLonely\r\nA=1\r\n",
     {{"Keys", "Lonely", "fallback"}, {"Keys", "A", "1"}},
     {"Keys", "Lonely", "v", "[Keys]\r\nLonely=v\r\nA=1\r\n"}},
    // Without its closing bracket the line is a key of the section above.
    {"section line without its closing bracket",
     "[Two]\r\nB=2\r\n[Keys\r\nA=1\r\n",
     {{"Two", "A", "1"}, {"Keys", "A", "fallback"}},
     {"Two", "E", "5", "[Two]\r\nB=2\r\n[Keys\r\nA=1\r\nE=5\r\n"}},
    {"text after the closing bracket", "[Three] x\r\nC=3\r\n", {{"Three", "C", "3"}}, {}},
    // Only the first section of a name counts, for reads and for writes.
    {"section that appears twice",
     "[S]\r\nA=1\r\n[T]\r\nB=2\r\n[S]\r\nC=3\r\nA=9\r\n",
     {{"S", "A", "1"}, {"S", "C", "fallback"}, {"T", "B", "2"}},
     {"S", "C", "8", "[S]\r\nA=1\r\nC=8\r\n[T]\r\nB=2\r\n[S]\r\nC=3\r\nA=9\r\n"}},
    {"CR-only line ends",
     "[S]\rA=1\rB=2\r[T]\rC=3\r",
     {{"S", "A", "1"}, {"S", "B", "2"}, {"T", "C", "3"}},
     {"S", "D", "4", "[S]\r\nA=1\r\nB=2\r\nD=4\r\n[T]\r\nC=3\r\n"}},
    {"mixed line ends", "[S]\r\n\rA=1\r\r\nB=2\n", {{"S", "A", "1"}, {"S", "B", "2"}}, {}},
    // An editor may leave the last line without its line end.
    {"last line without a line end", "[S]\r\nA=1\r\nB=2", {{"S", "A", "1"}, {"S", "B", "2"}}, {}},
};

TEST_F(ProfileFile, FilesWhereReadersDifferAreReadAndWrittenAsWineDoes) {
    for (const FileCase& c : FileCases) {
        SCOPED_TRACE(c.name);
        dir.WriteFile("test.ini", c.bytes);
        for (const Lookup& lookup : c.reads) {
            SCOPED_TRACE(std::string(lookup.section) + "/" + lookup.key);
            EXPECT_EQ(Read(lookup.section, lookup.key), lookup.expected);
            // A missing value is missing for numbers too.
            if (std::string(lookup.expected) == "fallback") {
                EXPECT_EQ(
                    PlatformProfileInt(lookup.section, lookup.key, 7, HostPath("test.ini").c_str()),
                    7u);
            }
        }
        if (c.write.section == nullptr) continue;
        EXPECT_TRUE(PlatformWriteProfileString(c.write.section, c.write.key, c.write.value,
                                               HostPath("test.ini").c_str()));
        EXPECT_EQ(FileBytes(dir.path() / "test.ini"), c.write.after);
    }
}

}  // namespace
