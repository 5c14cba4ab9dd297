// The host laid out at its real addresses, the harness's mss32.dll beside it,
// and jukelo.asi loaded into it the way the plug-in loader does. The scenario
// tests run in the order written and share one loaded plug-in.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/win32/game_folder.h"
#include "tests/win32/harness_log.h"
#include "tests/win32/harness_mss32.h"
#include "tests/win32/host_facts.h"
#include "tests/win32/host_functions.h"
#include "tests/win32/host_layout.h"
#include "tests/win32/import_hook.h"
#include "tests/win32/track_walk.h"

namespace {

constexpr uint8_t PatchedCheck[] = {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3};
constexpr int VkDigit1 = 0x31;
constexpr int VkDigit2 = 0x32;
constexpr int VkBrowseList = 0x4C;  // L
constexpr int VkLeft = 0x25;
constexpr int VkRight = 0x27;

HarnessSoundModel* sound = nullptr;

void RecordFromSoundLibrary(const char* entry) {
    Record(entry);
}

struct FrameLog {
    std::vector<std::string> process;
    std::vector<std::string> draw;
};

// One host frame: the process routine, the host's music method, the draw routine.
FrameLog RunFrame() {
    FrameLog frame;
    ClearHarnessLog();
    RunHostRoutine(host::FrameProcessSite);
    frame.process = HarnessLog();
    RunMusicService();
    ClearHarnessLog();
    RunHostRoutine(host::FrameDrawSite);
    frame.draw = HarnessLog();
    return frame;
}

void SetKey(int key, bool down) {
    BYTE keys[256] = {};
    if (down) keys[key] = 0x80;
    SetKeyboardState(keys);
}

// A key goes down for one frame and up for the next; the frame it went down in
// is returned.
FrameLog PressKey(int key) {
    SetKey(key, true);
    FrameLog pressed = RunFrame();
    SetKey(key, false);
    RunFrame();
    return pressed;
}

std::string StationFolder(size_t station) {
    const std::vector<std::string> stations =
        ListFolder(HarnessFolder() + "mp3_stations\\*", true);
    return station < stations.size() ? stations[station] : "";
}

std::vector<std::string> ExpectedTrackPaths(size_t station) {
    const std::string folder = HarnessFolder() + "mp3_stations\\" + StationFolder(station);
    std::vector<std::string> paths;
    for (const std::string& name : ListFolder(folder + "\\*.mp3", false))
        paths.push_back(folder + "\\" + name);
    return paths;
}

const HarnessStream* OpenStream() {
    const HarnessStream* found = nullptr;
    for (const HarnessStream& stream : sound->streams)
        if (stream.open) found = &stream;
    return sound->openCount == 1 ? found : nullptr;
}

std::string Joined(const std::vector<std::string>& log) {
    std::string text;
    for (const std::string& entry : log) text += "  " + entry + "\n";
    return text;
}

#define EXPECT_ORDER(log, hostEntry, order)                                               \
    do {                                                                                  \
        std::string why;                                                                  \
        EXPECT_TRUE(EventRanInOrder(log, hostEntry, order, &why)) << why << "\n" << Joined(log); \
    } while (0)

}  // namespace

TEST(HostScenario, HarnessOwnsTheHostAddressRange) {
    ASSERT_TRUE(OpenHostRange()) << "the host range is not at 0x401000 plus the load delta";
    std::printf("harness load delta: 0x%lx\n", static_cast<unsigned long>(HarnessLoadDelta()));
    ASSERT_TRUE(MakeGameFolder());
    LayOutHost(host::ReleaseMarker100);
    ASSERT_TRUE(ProtectHostCode());
    ASSERT_EQ(HostCodeProtectionFaults(), "");
    ASSERT_EQ(RunUserTrackCheck(), 0);
    RunMusicService();
    ASSERT_EQ(MusicServiceCalls(), 1u);

    HMODULE library = LoadLibraryA("mss32.dll");
    ASSERT_NE(library, nullptr);
    auto modelOf = reinterpret_cast<HarnessSoundModelFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, HarnessSoundModelExport)));
    ASSERT_NE(modelOf, nullptr);
    sound = modelOf();
    sound->record = RecordFromSoundLibrary;
}

TEST(HostScenario, LoadingHooksTheFourCallSitesAndNothingElse) {
    ASSERT_NE(sound, nullptr);
    ClearHarnessLog();
    ASSERT_NE(LoadLibraryA("jukelo.asi"), nullptr) << "error " << GetLastError();

    for (uint32_t site : {host::GraphicsInitSite, host::FrameProcessSite, host::FrameDrawSite,
                          host::GraphicsShutdownSite})
        EXPECT_TRUE(IsInsideModule(CallTarget(site), "jukelo.asi")) << std::hex << site;
    for (uint32_t site : {host::TrackListBuildCall, host::TrackListFreeCall})
        EXPECT_EQ(CallTarget(site), OriginalCallee(site)) << std::hex << site;
    EXPECT_EQ(RunUserTrackCheck(), 0);
    EXPECT_EQ(HostCodeProtectionFaults(), "") << "host code left writable after the hooks";
    EXPECT_TRUE(HarnessLog().empty()) << Joined(HarnessLog());
    EXPECT_FALSE(FileExists(HarnessFolder() + "scripts\\jukelo.ini"));
}

TEST(HostScenario, GraphicsInitRunsAfterTheHostAndTakesOverTheUserTrackPlayer) {
    ClearHarnessLog();
    RunHostRoutine(host::GraphicsInitSite);
    EXPECT_ORDER(HarnessLog(), "host GraphicsInit", EventOrder::After);

    EXPECT_EQ(0, std::memcmp(HostAt(host::UserTrackCheck), PatchedCheck, sizeof PatchedCheck));
    EXPECT_EQ(RunUserTrackCheck(), 1);
    for (uint32_t site : {host::TrackListBuildCall, host::TrackListFreeCall})
        EXPECT_TRUE(IsInsideModule(CallTarget(site), "jukelo.asi")) << std::hex << site;
    EXPECT_EQ(HostCodeProtectionFaults(), "") << "host code left writable after the patches";
    EXPECT_TRUE(FileExists(HarnessFolder() + "scripts\\jukelo.ini"));

    const std::vector<std::string> expected = ExpectedTrackPaths(0);
    ASSERT_FALSE(expected.empty());
    const int32_t count = HostValue<int32_t>(host::UserTrackCount);
    EXPECT_EQ(count, int32_t(expected.size()));
    EXPECT_EQ(HostValue<int32_t>(host::UserTrackIndex), 0);
    const TrackWalk walk =
        WalkUserTracks(HostValue<void*>(host::UserTrackList), count, host::TrackEntry);
    EXPECT_TRUE(walk.ok) << walk.why;
    EXPECT_EQ(walk.paths, expected);
}

TEST(HostScenario, FramesOnRadioOffLeaveTheHostMusicAlone) {
    const uint32_t before = MusicServiceCalls();
    for (int i = 0; i < 3; ++i) {
        const FrameLog frame = RunFrame();
        EXPECT_EQ(FindEntry(frame.process, "AIL_open_stream"), -1) << Joined(frame.process);
    }
    EXPECT_NE(*HostAt(host::MusicService), 0xC3);
    EXPECT_EQ(MusicServiceCalls(), before + 3);
}

TEST(HostScenario, DigitKeyPlaysTheFirstTrackOfTheStationAfterTheHostsProcessing) {
    const std::vector<std::string> tracks = ExpectedTrackPaths(0);
    ASSERT_FALSE(tracks.empty());
    const FrameLog pressed = PressKey(VkDigit1);
    EXPECT_ORDER(pressed.process, "host FrameProcess", EventOrder::After);
    EXPECT_NE(FindEntry(pressed.process, "AIL_open_stream " + tracks[0]), -1)
        << Joined(pressed.process);

    const HarnessStream* stream = OpenStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::string(stream->path), tracks[0]);
    EXPECT_TRUE(stream->started);
    EXPECT_EQ(stream->volume, 64);
    EXPECT_GT(stream->serviceCalls, 0);
}

TEST(HostScenario, HostMusicRoutineIsSilencedWhileAStationPlays) {
    RunFrame();
    EXPECT_EQ(*HostAt(host::MusicService), 0xC3);
    EXPECT_EQ(HostCodeProtectionFaults(), "") << "host code left writable after silencing";
    const uint32_t before = MusicServiceCalls();
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_EQ(MusicServiceCalls(), before);
}

TEST(HostScenario, DrawnFramesShowTheDeviceWithSaneArguments) {
    ClearRecordedHostCalls();
    const FrameLog frame = RunFrame();
    EXPECT_ORDER(frame.draw, "host FrameDraw", EventOrder::After);
    for (int i = 0; i < 30; ++i) RunFrame();

    const HostCalls& calls = RecordedHostCalls();
    EXPECT_TRUE(calls.faults.empty()) << calls.faults.front();
    bool sprite = false;
    for (const DrawCall& draw : calls.draws) {
        sprite = sprite || draw.sprite;
        EXPECT_LE(draw.rect.left, draw.rect.right);
        EXPECT_LE(draw.rect.top, draw.rect.bottom);
        EXPECT_LT(draw.rect.left, 640.0f);
        EXPECT_GT(draw.rect.bottom, 0.0f);
    }
    EXPECT_TRUE(sprite) << "the device sprite was never drawn";
    bool stationShown = false;
    for (const std::string& text : calls.printed)
        stationShown = stationShown || text.find(StationFolder(0)) != std::string::npos;
    EXPECT_TRUE(stationShown) << "no printed line names the station " << StationFolder(0);
}

TEST(HostScenario, SecondDigitChangesStation) {
    const std::vector<std::string> tracks = ExpectedTrackPaths(1);
    ASSERT_FALSE(tracks.empty());
    const FrameLog pressed = PressKey(VkDigit2);
    EXPECT_NE(FindEntry(pressed.process, "AIL_close_stream"), -1) << Joined(pressed.process);
    EXPECT_NE(FindEntry(pressed.process, "AIL_open_stream " + tracks[0]), -1)
        << Joined(pressed.process);
    const HarnessStream* stream = OpenStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::string(stream->path), tracks[0]);
    EXPECT_EQ(HostValue<int32_t>(host::UserTrackCount), int32_t(tracks.size()));
}

TEST(HostScenario, TrackPlayedToItsEndMovesToTheNextTrack) {
    const std::vector<std::string> tracks = ExpectedTrackPaths(1);
    ASSERT_GE(tracks.size(), 2u);
    // The frame that finds the track ended opens the next one itself.
    sound->advancePerServiceMs = 1000000;
    RunFrame();
    sound->advancePerServiceMs = 40;
    const HarnessStream* stream = OpenStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::string(stream->path), tracks[1]);
    EXPECT_EQ(HostValue<int32_t>(host::UserTrackIndex), 1);
}

TEST(HostScenario, StepsToRadioAndToRadioOffWhichGivesTheHostItsMusicBack) {
    PressKey(VkBrowseList);
    const FrameLog right = PressKey(VkRight);  // station 1 -> the first radio station
    EXPECT_NE(FindEntry(right.process, "AIL_open_stream AUDIO\\CHAT.wav"), -1)
        << Joined(right.process);
    EXPECT_EQ(*HostAt(host::MusicService), 0xC3);

    for (int i = 0; i < 3; ++i) PressKey(VkLeft);  // radio 0 -> 1 -> 0 -> Radio Off
    RunFrame();
    EXPECT_EQ(OpenStream(), nullptr);
    EXPECT_EQ(*HostAt(host::MusicService), 0xFF);
    EXPECT_EQ(HostCodeProtectionFaults(), "") << "host code left writable after the restore";
    const uint32_t before = MusicServiceCalls();
    RunFrame();
    EXPECT_EQ(MusicServiceCalls(), before + 1);
    PressKey(VkBrowseList);
}

TEST(HostScenario, HostsListBuildCallReachesThePlugin) {
    ClearHarnessLog();
    RunListCall(host::TrackListBuildCall);
    EXPECT_EQ(FindEntry(HarnessLog(), "host BuildList"), -1);
    const std::vector<std::string> expected = ExpectedTrackPaths(0);
    const int32_t count = HostValue<int32_t>(host::UserTrackCount);
    const TrackWalk walk =
        WalkUserTracks(HostValue<void*>(host::UserTrackList), count, host::TrackEntry);
    EXPECT_TRUE(walk.ok) << walk.why;
    EXPECT_EQ(walk.paths, expected);
}

TEST(HostScenario, ShutdownReleasesTheTextureBeforeTheHost) {
    ClearHarnessLog();
    ClearRecordedHostCalls();
    RunHostRoutine(host::GraphicsShutdownSite);
    EXPECT_ORDER(HarnessLog(), "host GraphicsShutdown", EventOrder::Before);
    EXPECT_EQ(RecordedHostCalls().dictionariesDestroyed, 1);
}

// The harness's own checks catch the faults they are there for.
TEST(HarnessSelfCheck, HostWalkCatchesAShiftedNextOffset) {
    // Three entries whose next pointer sits four bytes past the host's offset.
    constexpr size_t Shift = 4;
    struct ShiftedEntry {
        char path[260];
        uint8_t gap[host::TrackEntry.nextOffset - 260 + Shift];
        ShiftedEntry* next;
    };
    ShiftedEntry entries[3] = {};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(entries[i].path, sizeof entries[i].path, "track %d.mp3", i);
        entries[i].next = i < 2 ? &entries[i + 1] : nullptr;
    }
    const TrackWalk asHost = WalkUserTracks(entries, 3, host::TrackEntry);
    EXPECT_FALSE(asHost.ok);
    EXPECT_EQ(asHost.why, "the list ends after 1 of 3 entries");

    host::TrackEntryLayout shifted = host::TrackEntry;
    shifted.nextOffset += Shift;
    EXPECT_TRUE(WalkUserTracks(entries, 3, shifted).ok);
}

TEST(HarnessSelfCheck, ColourPassedByValueInsteadOfByPointerIsCaught) {
    uintptr_t setTextColour = 0;
    for (const HostFunctionJump& jump : HostFunctionJumps())
        if (jump.address == host::SetTextColour) setTextColour = jump.implementation;
    ASSERT_NE(setTextColour, 0u);
    ClearRecordedHostCalls();
    const host::Colour colour = {255, 200, 0, 255};
    reinterpret_cast<void (*)(const host::Colour*)>(setTextColour)(&colour);
    EXPECT_TRUE(RecordedHostCalls().faults.empty());
    uint32_t byValue = 0;
    std::memcpy(&byValue, &colour, 4);
    reinterpret_cast<void (*)(uint32_t)>(setTextColour)(byValue);
    EXPECT_EQ(RecordedHostCalls().faults.size(), 1u);
}

TEST(HarnessSelfCheck, OrderCheckCatchesHandlersOnTheWrongSide) {
    std::string why;
    EXPECT_TRUE(EventRanInOrder({"host FrameDraw", "DrawSprite"}, "host FrameDraw",
                                EventOrder::After, &why));
    EXPECT_FALSE(EventRanInOrder({"DrawSprite", "host FrameDraw"}, "host FrameDraw",
                                 EventOrder::After, &why));
    EXPECT_FALSE(EventRanInOrder({"host GraphicsShutdown", "DestroyTextureDictionary"},
                                 "host GraphicsShutdown", EventOrder::Before, &why));
    EXPECT_FALSE(EventRanInOrder({"host FrameDraw"}, "host FrameDraw", EventOrder::After, &why));
}

namespace {

// Runs another harness process in this folder and gives its exit code.
DWORD RunChild(const std::string& commandLine) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        HarnessFolder().c_str(), &startup, &process))
        return 1000 + GetLastError();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

std::string ExecutableName() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Child mode: the host of another release, or of none. The plug-in must hook
// and write nothing, and the host must run as if it were absent.
int RunWithoutSupportedRelease(uint32_t markerAddress) {
    if (!OpenHostRange()) return 2;
    LayOutHost(markerAddress);
    if (!ProtectHostCode()) return 2;
    const std::vector<uint8_t> before(HostAt(host::RangeStart),
                                      HostAt(host::RangeStart) + host::RangeSize);
    if (LoadLibraryA("mss32.dll") == nullptr || LoadLibraryA("jukelo.asi") == nullptr) return 3;
    ClearHarnessLog();
    RunHostRoutine(host::GraphicsInitSite);
    for (int i = 0; i < 3; ++i) {
        RunHostRoutine(host::FrameProcessSite);
        RunHostRoutine(host::FrameDrawSite);
    }
    RunHostRoutine(host::GraphicsShutdownSite);
    const std::vector<std::string> expected = {
        "host GraphicsInit", "host FrameProcess", "host FrameDraw", "host FrameProcess",
        "host FrameDraw",    "host FrameProcess", "host FrameDraw", "host GraphicsShutdown"};
    int status = 0;
    if (HarnessLog() != expected) {
        std::printf("the host did not run as if the plug-in were absent:\n%s",
                    Joined(HarnessLog()).c_str());
        status = 4;
    }
    if (std::memcmp(before.data(), HostAt(host::RangeStart), before.size()) != 0) {
        std::printf("the plug-in wrote into the host\n");
        status = 5;
    }
    return status;
}

constexpr char GamePathFailure[] = "FILESYSTEM\nFailed to retrieve game dir path";
constexpr char RefusedGamePathMode[] = "--refused-game-path";

int messageBoxCalls = 0;
std::string lastMessage;

int WINAPI RecordMessageBox(HWND, LPCSTR text, LPCSTR, UINT) {
    ++messageBoxCalls;
    lastMessage = text != nullptr ? text : "";
    return IDOK;
}

// Child mode: the host executable sits so deep that no game path fits the
// kit's buffer. The plug-in's message boxes are recorded, not shown: start-up
// asks for several paths, twice, and the player is told once.
int RunWithRefusedGamePath(const std::string& pluginFolder) {
    if (!OpenHostRange()) return 2;
    LayOutHost(host::ReleaseMarker100);
    if (!ProtectHostCode()) return 2;
    if (LoadLibraryA((pluginFolder + "mss32.dll").c_str()) == nullptr) return 3;
    HMODULE plugin = LoadLibraryA((pluginFolder + "jukelo.asi").c_str());
    if (plugin == nullptr) return 3;
    if (!ReplaceImport(plugin, "USER32.dll", "MessageBoxA",
                       reinterpret_cast<void*>(&RecordMessageBox))) {
        std::printf("jukelo.asi does not import MessageBoxA from USER32\n");
        return 4;
    }
    for (int start = 0; start < 2; ++start) {
        RunHostRoutine(host::GraphicsInitSite);
        for (int i = 0; i < 3; ++i) {
            RunHostRoutine(host::FrameProcessSite);
            RunHostRoutine(host::FrameDrawSite);
        }
    }
    RunHostRoutine(host::GraphicsShutdownSite);
    if (messageBoxCalls != 1 || lastMessage != GamePathFailure) {
        std::printf("the refusal was shown %d times; the last text: \"%s\"\n", messageBoxCalls,
                    lastMessage.c_str());
        return 5;
    }
    return 0;
}

// A copy of this executable in a folder whose path is `length` characters
// long with its final separator; empty when it cannot be made.
std::string CopyIntoFolderOfLength(size_t length) {
    std::string folder = HarnessFolder() + "deep";
    RemoveTree(folder);
    if (folder.size() + 2 > length || !CreateDirectoryA(folder.c_str(), nullptr)) return "";
    while (folder.size() + 1 < length) {
        const size_t room = length - folder.size() - 2;  // the separator before and after
        folder += "\\" + std::string(room < 200 ? room : 200, 'd');
        if (!CreateDirectoryA(folder.c_str(), nullptr)) return "";
    }
    const std::string copy = folder + "\\h.exe";
    return CopyFileA(ExecutableName().c_str(), copy.c_str(), FALSE) ? copy : "";
}

}  // namespace

TEST(GamePath, RefusalIsShownOncePerRun) {
    // 250 characters: the executable's own path fits MAX_PATH, no game path
    // fits the 261-byte buffer ("mp3_stations" is the shortest).
    const std::string copy = CopyIntoFolderOfLength(250);
    ASSERT_FALSE(copy.empty()) << "error " << GetLastError();
    // The folder goes without its final separator, which would escape the quote.
    const std::string folder = HarnessFolder().substr(0, HarnessFolder().size() - 1);
    EXPECT_EQ(RunChild("\"" + copy + "\" " + RefusedGamePathMode + " \"" + folder + "\""), 0u);
    RemoveTree(HarnessFolder() + "deep");
}

TEST(OtherReleases, PluginHooksAndWritesNothing) {
    EXPECT_EQ(RunChild("\"" + ExecutableName() + "\" --release 110"), 0u);
    EXPECT_EQ(RunChild("\"" + ExecutableName() + "\" --release none"), 0u);
}

TEST(MovedImage, ScenarioPassesWithALoadDelta) {
    const std::string moved = HarnessFolder() + "jukelo_harness_moved.exe";
    ASSERT_TRUE(FileExists(moved));
    EXPECT_EQ(RunChild("\"" + moved + "\" --gtest_filter=HostScenario.*"), 0u);
}

int main(int argc, char** argv) {
    // Every line reaches the log even if the plug-in brings the process down.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 3 && std::strcmp(argv[1], RefusedGamePathMode) == 0)
        return RunWithRefusedGamePath(std::string(argv[2]) + "\\");
    if (argc == 3 && std::strcmp(argv[1], "--release") == 0) {
        const uint32_t marker = std::strcmp(argv[2], "110") == 0 ? host::ReleaseMarker110 : 0;
        return RunWithoutSupportedRelease(marker);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
