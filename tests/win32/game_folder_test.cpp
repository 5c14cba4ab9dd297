// The plug-in from game folders the 8-bit file functions cannot name as they
// are: letters outside the code page, and paths of 250 characters or more.
// Each runs a copy of the harness from such a folder (the game folder is the
// host executable's), with the plug-in and the sound library loaded from the
// harness's own folder.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "tests/win32/game_folder.h"
#include "tests/win32/harness_mss32.h"
#include "tests/win32/harness_session.h"
#include "tests/win32/host_facts.h"
#include "tests/win32/host_functions.h"
#include "tests/win32/host_layout.h"
#include "tests/support/mp3_builder.h"

namespace {

constexpr char PluginFolderVariable[] = "JUKELO_HARNESS_PLUGIN_FOLDER";
constexpr char Runs[] = "the plug-in runs";
constexpr char Refused[] = "FILESYSTEM: Failed to retrieve game dir path";
constexpr int VkNextTrack = 0x22;  // Page Down

// Where the plug-in and the sound library are loaded from: the harness's
// own folder, handed to a copy run elsewhere.
std::string PluginFolder() {
    const char* handed = std::getenv(PluginFolderVariable);
    return handed != nullptr ? handed : HarnessFolder();
}

// Wherever the game folder is, the plug-in either finds its stations, writes
// its settings and plays a station's file by the path it made, or stays off
// and says why in its log; in both it shows no window (the harness fails any
// case that shows one).
TEST(PluginAnyFolder, FindsItsStationsOrSaysWhyNotInItsLog) {
    const std::string from = PluginFolder();
    ASSERT_NE(LoadLibraryA((from + "mss32.dll").c_str()), nullptr);
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    ASSERT_NE(LoadLibraryA((from + "jukelo.asi").c_str()), nullptr) << "error " << GetLastError();
    RunHostRoutine(host::GraphicsInitSite);

    const std::wstring game = HarnessFolderW();
    const std::string log = ReadWholeFileW(game + L"scripts\\jukelo.log");
    if (log.find(Runs) == std::string::npos) {
        EXPECT_NE(log.find(Refused), std::string::npos) << log;
        EXPECT_NE(log.find("move the game"), std::string::npos) << log;
        EXPECT_FALSE(FileExistsW(game + L"scripts\\jukelo.ini"));
        EXPECT_NE(RunUserTrackCheck(), 1) << "the host was changed";
        return;
    }
    ASSERT_TRUE(RunFramesUntilStationsRead()) << ReadWholeFileW(game + L"scripts\\jukelo.log");
    const int32_t count = HostValue<int32_t>(host::UserTrackCount);
    EXPECT_TRUE(count == 2 || count == 3) << count << " tracks in the first station";
    EXPECT_TRUE(FileExistsW(game + L"scripts\\jukelo.ini"));
    PressKey(VkDigit1);
    const HarnessStream* stream = OpenStream();
    ASSERT_NE(stream, nullptr) << "the sound library could not open the station's file";
    EXPECT_NE(GetFileAttributesA(stream->path), INVALID_FILE_ATTRIBUTES) << stream->path;
}

bool WriteWide(const std::wstring& path, const std::string& bytes) {
    std::FILE* file = _wfopen(LongPath(path).c_str(), L"wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Wherever the plug-in runs, a .m3u8 whose entries are relative to it plays
// every entry: the playlist's folder and the entries' UTF-8 names make one
// path in one text, whatever letters the game folder's name holds (its
// 8-bit form is no UTF-8 where it has "ö" or "ß").
TEST(PluginAnyFolder, PlaysEveryRelativeEntryOfAUtf8Playlist) {
    const std::string from = PluginFolder();
    ASSERT_NE(LoadLibraryA((from + "mss32.dll").c_str()), nullptr);
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::wstring game = HarnessFolderW();
    RemoveTreeW(game + L"music");
    ASSERT_TRUE(CreateDirectoryW(LongPath(game + L"music").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(LongPath(game + L"music\\sub").c_str(), nullptr));
    ASSERT_TRUE(WriteWide(game + L"music\\one.mp3", mp3::TrackOfSize(4000, 'a')));
    ASSERT_TRUE(WriteWide(game + L"music\\Zo\u00EB.mp3", mp3::TrackOfSize(5000, 'b')));
    ASSERT_TRUE(WriteWide(game + L"music\\sub\\three.mp3", mp3::TrackOfSize(6000, 'c')));
    ASSERT_TRUE(WriteWide(game + L"mp3_stations\\Road Mix.m3u8",
                          "\xEF\xBB\xBF#EXTM3U\r\n..\\music\\one.mp3\r\n"
                          "../music/Zo\xC3\xAB.mp3\r\n..\\music\\sub\\..\\sub\\three.mp3\r\n"));

    ASSERT_NE(LoadLibraryA((from + "jukelo.asi").c_str()), nullptr) << "error " << GetLastError();
    RunHostRoutine(host::GraphicsInitSite);
    // Where the plug-in stays off, the test above holds it to its reason.
    if (ReadWholeFileW(game + L"scripts\\jukelo.log").find(Runs) != std::string::npos) {
        ASSERT_TRUE(RunFramesUntilStationsRead());
        // Alpha Beats, Beta Waves, then the playlist.
        PressKey(VkDigit1 + 2);
        EXPECT_EQ(HostValue<int32_t>(host::UserTrackCount), 3);
        for (int track = 0; track < 3; ++track) {
            SCOPED_TRACE(track);
            const HarnessStream* stream = OpenStream();
            ASSERT_NE(stream, nullptr) << "the sound library could not open the entry's file";
            EXPECT_NE(GetFileAttributesA(stream->path), INVALID_FILE_ATTRIBUTES) << stream->path;
            EXPECT_EQ(stream->lengthMs, (4000 + 1000 * track) * HarnessMsPerFileByte);
            PressKey(VkNextTrack);
        }
    }
    RemoveTreeW(game + L"music");
    DeleteFileW(LongPath(game + L"mp3_stations\\Road Mix.m3u8").c_str());
}

bool MakeFolders(const std::wstring& path) {
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(LongPath(path.substr(0, at)).c_str(), nullptr);
    return CreateDirectoryW(LongPath(path).c_str(), nullptr) ||
           GetLastError() == ERROR_ALREADY_EXISTS;
}

// The game folders lie below a root of their own near the top of the drive,
// so that every case tries the same path wherever the harness's folder is.
const std::wstring FoldersRoot = L"C:\\jukelo-game-folders";

// A folder below the root: `top`, then one name of each length in `steps`.
std::wstring FolderOfSteps(const std::wstring& top, std::initializer_list<size_t> steps) {
    std::wstring folder = FoldersRoot + L"\\" + top;
    for (const size_t step : steps) folder += L"\\" + std::wstring(step, L'd');
    return folder;
}

// A folder path of `length` characters below the root, made of names `part`
// characters long at most (the last one shorter, never empty).
std::wstring FolderOfLength(const std::wstring& top, size_t length, size_t part) {
    std::wstring folder = FoldersRoot + L"\\" + top;
    while (folder.size() + 1 < length) {
        const size_t room = length - folder.size() - 1;  // the separator before it
        folder += L"\\" + std::wstring(room < part ? room : part, L'd');
    }
    return folder;
}

// Runs one case of PluginAnyFolder in the copy: the plug-in runs once per
// process.
DWORD RunCopy(const std::wstring& exe, const std::wstring& folder, const wchar_t* testCase) {
    SetEnvironmentVariableA(PluginFolderVariable, HarnessFolder().c_str());
    std::wstring line = L"\"" + exe + L"\" --gtest_filter=PluginAnyFolder." + testCase;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, folder.c_str(), &startup, &process);
    SetEnvironmentVariableA(PluginFolderVariable, nullptr);
    if (!started) return 1000 + GetLastError();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

struct FolderCase {
    const char* what;
    std::wstring folder;
    bool runs;
    // Between the folder and the program's name: a launcher that joins a
    // folder ending in a separator with "\\game.exe" doubles it. The system
    // folds it away before the program runs, so its module path has one.
    const wchar_t* separator = L"\\";
    bool playlist = false;  // the relative playlist's case runs there too
};

TEST(GameFolder, ReachedByItsShortNameOrOffWithTheReasonNeverAWindow) {
    // Wine gives every name that is no short name a short one; names of
    // eight letters keep their own, so a path of them has no shorter form.
    const std::wstring longNames = FolderOfLength(L"deep", 250, 200);
    const std::wstring oneLetterLast = FolderOfSteps(L"step", {200, 19, 1});
    ASSERT_EQ(longNames.size(), 250u);
    ASSERT_EQ(oneLetterLast.size(), 250u);
    const FolderCase cases[] = {
        {"letters outside the code page", FoldersRoot + L"\\games-\u65E5\u672C", true},
        {"250 characters of long names", longNames, true},
        {"a one-letter name after a 200-letter one", oneLetterLast, true},
        {"250 characters of long names, the program's separator doubled", longNames, true, L"\\\\"},
        {"253 characters of eight-letter names", FolderOfLength(L"flat", 253, 8), false},
        // The code page spells it, and its 8-bit form is no UTF-8.
        {"Western letters outside ASCII", FoldersRoot + L"\\Spiele Gr\u00F6\u00DFe", true, L"\\",
         true},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTreeW(FoldersRoot);
        ASSERT_TRUE(MakeFolders(c.folder)) << "error " << GetLastError();
        const std::wstring exe = c.folder + c.separator + L"h.exe";
        const std::string name = ExecutableName();
        const std::wstring self(name.begin(), name.end());
        ASSERT_TRUE(CopyFileW(self.c_str(), exe.c_str(), FALSE)) << "error " << GetLastError();
        EXPECT_EQ(RunCopy(exe, c.folder, L"FindsItsStationsOrSaysWhyNotInItsLog"), 0u)
            << "the case failed in the copy (its output is above)";
        if (c.playlist) {
            EXPECT_EQ(RunCopy(exe, c.folder, L"PlaysEveryRelativeEntryOfAUtf8Playlist"), 0u)
                << "the playlist's case failed in the copy (its output is above)";
        }
        const std::string log = ReadWholeFileW(c.folder + L"\\scripts\\jukelo.log");
        EXPECT_NE(log.find(c.runs ? Runs : Refused), std::string::npos) << log;
    }
    RemoveTreeW(FoldersRoot);
}

}  // namespace
