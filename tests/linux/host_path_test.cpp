// The 8-bit path by which the sound library reaches a file a playlist names:
// the path itself where the code page spells it and it fits, its short form
// where it does not and the disk makes short names, and a reason otherwise.
// Each path found is opened through the plug-in's own file functions, so the
// test shows it reaches the very file.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "backends/posix/posix_short_names.h"
#include "core/platform.h"
#include "tests/support/plugin_fixture.h"

namespace {

// The plug-in's form of a path on this disk: backslashes.
std::string HostForm(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

std::string ReadThrough(const char* hostPath) {
    std::FILE* file = PlatformOpenFile(hostPath, "rb");
    if (file == nullptr) return "(does not open)";
    char bytes[64] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes - 1, file);
    std::fclose(file);
    return std::string(bytes, got);
}

bool IsAscii(const char* text) {
    for (; *text != '\0'; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    return true;
}

struct PathCase {
    const char* what;
    std::string relative;  // UTF-8, under the test's folder
    bool shortNames;
    HostPathForm form;
};

class HostPathOf : public ::testing::Test {
protected:
    void TearDown() override { SetShortNamesMade(true); }
    TempDir dir;
};

TEST_F(HostPathOf, WholeWhereTheCodePageSpellsItShortWhereNotElseAReason) {
    const std::string deep = std::string(90, 'd') + "/" + std::string(90, 'e') + "/" +
                             std::string(90, 'f') + "/song.mp3";
    const PathCase cases[] = {
        {"Western letters", "M\u00FAsica/canci\u00F3n.mp3", true, HostPathForm::Whole},
        {"Japanese, short names", "\u65E5\u672C/\u66F2.mp3", true, HostPathForm::Short},
        {"Cyrillic, short names", "\u041C\u0443\u0437\u044B\u043A\u0430/a.mp3", true,
         HostPathForm::Short},
        {"Japanese, no short names", "\u65E5\u672C/\u66F2.mp3", false, HostPathForm::NoShortForm},
        {"past 260 bytes, short names", deep, true, HostPathForm::Short},
        {"past 260 bytes, no short names", deep, false, HostPathForm::TooLong},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string content = std::string("content of ") + c.what;
        dir.WriteFile(c.relative, content);
        SetShortNamesMade(c.shortNames);
        const std::string utf8Path = HostForm(dir.str() + "/" + c.relative);
        char out[PlatformMaxPath] = {};
        ASSERT_EQ(PlatformHostPathOf(utf8Path.c_str(), true, out, sizeof out), c.form);
        if (c.form == HostPathForm::Whole || c.form == HostPathForm::Short) {
            EXPECT_LT(std::string(out).size(), size_t(PlatformMaxPath));
            EXPECT_EQ(ReadThrough(out), content) << out;
        } else {
            EXPECT_STREQ(out, "");
        }
        if (c.form == HostPathForm::Short) {
            EXPECT_TRUE(IsAscii(out)) << out;
        }
    }
}

// A code-page path is the same file whatever its letters: only its length
// can call for the short form.
TEST_F(HostPathOf, ACodePagePathTakesItsShortFormOnlyWhenTooLong) {
    const std::string deep = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" +
                             std::string(100, 'c') + "/x.mp3";
    dir.WriteFile(deep, "deep");
    const std::string longPath = HostForm(dir.str() + "/" + deep);
    char out[PlatformMaxPath] = {};
    ASSERT_EQ(PlatformHostPathOf(longPath.c_str(), false, out, sizeof out), HostPathForm::Short);
    EXPECT_EQ(ReadThrough(out), "deep");

    const std::string shortPath = HostForm(dir.str() + "/plain.mp3");
    ASSERT_EQ(PlatformHostPathOf(shortPath.c_str(), false, out, sizeof out), HostPathForm::Whole);
    EXPECT_EQ(std::string(out), shortPath);
}

TEST_F(HostPathOf, AFileThatIsNotThereIsMissingWhenItNeedsTheDisk) {
    const std::string gone = HostForm(dir.str() + "/\u65E5\u672C.mp3");
    char out[PlatformMaxPath] = {};
    EXPECT_EQ(PlatformHostPathOf(gone.c_str(), true, out, sizeof out), HostPathForm::Missing);
}

}  // namespace
