// A playlist station under Windows: its entries name files in folders whose
// names the system's code page cannot spell, which the plug-in reaches by
// their short names, so the host's sound library opens them with its 8-bit
// paths.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/win32/game_folder.h"
#include "tests/win32/harness_mss32.h"
#include "tests/win32/harness_session.h"
#include "tests/win32/host_facts.h"
#include "tests/win32/host_functions.h"
#include "tests/win32/host_layout.h"
#include "tests/support/mp3_builder.h"

namespace {

constexpr int VkDigit1 = 0x31;
constexpr int VkDigit3 = 0x33;
constexpr int VkNextTrack = 0x22;  // Page Down

// UTF-8 of a wide text, as a .m3u8 file holds it.
std::string Utf8(const std::wstring& wide) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size > 0 ? size - 1 : 0), '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

bool WriteWide(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

bool IsAscii(const char* text) {
    for (; *text != '\0'; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    return true;
}

TEST(PluginPlaylist, PlaysTracksInForeignNamedFoldersThroughTheirShortNames) {
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::wstring game = HarnessFolderW();
    const std::wstring japanese = L"\u65E5\u672C",
                       cyrillic = L"\u041C\u0443\u0437\u044B\u043A\u0430";
    RemoveTreeW(game + L"music");
    ASSERT_TRUE(CreateDirectoryW((game + L"music").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((game + L"music\\" + japanese).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((game + L"music\\" + cyrillic).c_str(), nullptr));
    const std::wstring first = game + L"music\\" + japanese + L"\\\u66F2.mp3";
    const std::wstring second =
        game + L"music\\" + cyrillic + L"\\\u043F\u0435\u0441\u043D\u044F.mp3";
    ASSERT_TRUE(WriteWide(first, mp3::TrackOfSize(4000, 'a')));
    ASSERT_TRUE(WriteWide(second, mp3::TrackOfSize(6000, 'b')));
    // One entry relative to the playlist, one absolute, and a web address
    // that is passed over.
    ASSERT_TRUE(WriteWide(game + L"mp3_stations\\Mix.m3u8",
                          "\xEF\xBB\xBF#EXTM3U\r\n..\\music\\" + Utf8(japanese) +
                              "\\\xE6\x9B\xB2.mp3\r\nhttp://radio.example/live.mp3\r\n" +
                              Utf8(second) + "\r\n"));

    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    RunGraphicsStartUp();
    // Alpha Beats, Beta Waves, then the playlist.
    PressKey(VkDigit3);
    EXPECT_EQ(HostValue<int32_t>(host::UserTrackCount), 2);
    for (int track = 0; track < 2; ++track) {
        SCOPED_TRACE(track);
        const HarnessStream* stream = OpenStream();
        ASSERT_NE(stream, nullptr) << "the sound library could not open the playlist's track";
        EXPECT_TRUE(IsAscii(stream->path)) << stream->path;
        EXPECT_NE(GetFileAttributesA(stream->path), INVALID_FILE_ATTRIBUTES) << stream->path;
        EXPECT_EQ(stream->lengthMs, (track == 0 ? 4000 : 6000) * HarnessMsPerFileByte);
        PressKey(VkNextTrack);
    }
    RemoveTreeW(game + L"music");
    DeleteFileW((game + L"mp3_stations\\Mix.m3u8").c_str());
}

// A station folder named in Japanese, holding tracks named in Japanese and
// Cyrillic: the listing gives the short names the volume keeps, and the host's
// sound library opens every track by them.
TEST(PluginForeignNames, AStationFolderAndTracksNamedInOtherScriptsPlay) {
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::wstring folder = HarnessFolderW() + L"mp3_stations\\\u65E5\u672C";
    RemoveTreeW(folder);
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteWide(folder + L"\\\u66F2.mp3", mp3::TrackOfSize(4000, 'a')));
    ASSERT_TRUE(
        WriteWide(folder + L"\\\u043F\u0435\u0441\u043D\u044F.mp3", mp3::TrackOfSize(6000, 'b')));

    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    RunGraphicsStartUp();
    // The folder's place among the stations is the listing's; each station is
    // played through, and the two tracks must be among what played.
    int foreignTracks = 0;
    for (int station = 0; station < 3; ++station) {
        PressKey(VkDigit1 + station);
        const int32_t count = HostValue<int32_t>(host::UserTrackCount);
        for (int32_t track = 0; track < count; ++track) {
            const HarnessStream* stream = OpenStream();
            ASSERT_NE(stream, nullptr) << "station " << station + 1 << " track " << track;
            EXPECT_TRUE(IsAscii(stream->path)) << stream->path;
            EXPECT_NE(GetFileAttributesA(stream->path), INVALID_FILE_ATTRIBUTES) << stream->path;
            if (stream->lengthMs == 4000 * HarnessMsPerFileByte ||
                stream->lengthMs == 6000 * HarnessMsPerFileByte)
                ++foreignTracks;
            PressKey(VkNextTrack);
        }
    }
    EXPECT_EQ(foreignTracks, 2);
    RemoveTreeW(folder);
}

}  // namespace
