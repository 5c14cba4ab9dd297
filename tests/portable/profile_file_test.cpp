// The profile functions of the OS seam. The same cases run against our own
// reader on Linux and against the system's functions on Windows, so they hold
// only what both do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
