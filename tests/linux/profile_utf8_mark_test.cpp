// A profile file saved as UTF-8 with a byte-order mark, read as the Windows
// profile functions read it: the mark is no mark to them but three bytes of
// the first line, so the section that line would open is lost. (Wine takes
// the file for Unicode, so this case runs against our own reader alone.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/platform.h"
#include "tests/support/plugin_fixture.h"

namespace {

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProfileUtf8Mark : public ::testing::Test {
protected:
    std::string HostPath() const { return dir.str() + "\\test.ini"; }
    std::string Read(const char* section, const char* key) const {
        char out[64] = "untouched";
        PlatformProfileString(section, key, "fallback", out, sizeof out, HostPath().c_str());
        return out;
    }
    TempDir dir;
};

constexpr const char* MarkedFile = "\xEF\xBB\xBF[Keys]\r\nA=1\r\n[Two]\r\nC=Cr\xC3\xA8me\r\n";

TEST_F(ProfileUtf8Mark, TheFirstSectionIsLostAndTheTextIsAnsi) {
    dir.WriteFile("test.ini", MarkedFile);
    EXPECT_EQ(Read("Keys", "A"), "fallback");
    EXPECT_EQ(PlatformProfileInt("Keys", "A", 7, HostPath().c_str()), 7u);
    // The bytes are taken as they stand, not converted from UTF-8.
    EXPECT_EQ(Read("Two", "C"), "Cr\xC3\xA8me");
}

TEST_F(ProfileUtf8Mark, AWriteToTheLostSectionAddsItAtTheEnd) {
    dir.WriteFile("test.ini", MarkedFile);
    EXPECT_TRUE(PlatformWriteProfileString("Keys", "D", "\xE8", HostPath().c_str()));
    EXPECT_EQ(FileBytes(dir.path() / "test.ini"), std::string(MarkedFile) + "[Keys]\r\nD=\xE8\r\n");
    EXPECT_EQ(Read("Keys", "D"), "\xE8");
}

}  // namespace
