// The plug-in in an unmodified release-100 host. Each case starts from a host
// just laid out and a plug-in just loaded, in a process of its own: any one
// runs alone, and no case depends on another.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/win32/game_folder.h"
#include "tests/win32/harness_log.h"
#include "tests/win32/harness_session.h"
#include "tests/win32/host_facts.h"
#include "tests/win32/host_functions.h"
#include "tests/win32/host_layout.h"
#include "tests/win32/keyboard_count.h"
#include "tests/win32/track_walk.h"

namespace {

constexpr uint8_t PatchedCheck[] = {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3};

#define EXPECT_ORDER(log, hostEntry, order)                                                      \
    do {                                                                                         \
        std::string why;                                                                         \
        EXPECT_TRUE(EventRanInOrder(log, hostEntry, order, &why)) << why << "\n" << Joined(log); \
    } while (0)

class PluginRelease100 : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PrepareHost(host::ReleaseMarker100))
            << "the host range is not at 0x401000 plus the load delta, or the game folder "
               "could not be written";
        ASSERT_NE(LoadSoundLibrary(), nullptr);
    }

    // The plug-in loaded and the host's graphics initialised; unless asked
    // not to, frames run until the plug-in has read its stations.
    void Start(bool readStations = true) {
        ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
        ClearHarnessLog();
        RunHostRoutine(host::GraphicsInitSite);
        if (readStations) {
            ASSERT_TRUE(RunFramesUntilStationsRead());
        }
    }

    // The first station playing its first track.
    void PlayFirstStation() {
        Start();
        PressKey(VkDigit1);
        ASSERT_NE(OpenStream(), nullptr);
    }
};

TEST_F(PluginRelease100, TheHarnessHostRunsOnItsOwn) {
    EXPECT_EQ(HostCodeProtectionFaults(), "");
    EXPECT_EQ(RunUserTrackCheck(), 0);
    RunMusicService();
    EXPECT_EQ(MusicServiceCalls(), 1u);
    ClearHarnessLog();
    RunListCall(host::TrackListBuildCall);
    RunListCall(host::TrackListFreeCall);
    EXPECT_EQ(HarnessLog(), (std::vector<std::string>{"host BuildList", "host FreeList"}));
}

TEST_F(PluginRelease100, LoadingHooksTheFourCallSitesAndNothingElse) {
    ClearHarnessLog();
    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    for (uint32_t site : {host::GraphicsInitSite, host::FrameProcessSite, host::FrameDrawSite,
                          host::GraphicsShutdownSite})
        EXPECT_TRUE(IsInsideModule(CallTarget(site), "jukelo.asi")) << std::hex << site;
    for (uint32_t site : {host::TrackListBuildCall, host::TrackListFreeCall})
        EXPECT_EQ(CallTarget(site), OriginalCallee(site)) << std::hex << site;
    EXPECT_EQ(CallTarget(host::MusicServiceCall), uintptr_t(HostAt(host::MusicService)));
    EXPECT_EQ(RunUserTrackCheck(), 0);
    EXPECT_EQ(HostCodeProtectionFaults(), "") << "host code left writable after the hooks";
    EXPECT_TRUE(HarnessLog().empty()) << Joined(HarnessLog());
    EXPECT_FALSE(FileExists(HarnessFolder() + "scripts\\jukelo.ini"));
}

TEST_F(PluginRelease100, GraphicsInitRunsAfterTheHostAndTakesOverTheUserTrackPlayer) {
    Start(false);
    EXPECT_ORDER(HarnessLog(), "host GraphicsInit", EventOrder::After);
    ASSERT_TRUE(RunFramesUntilStationsRead());

    EXPECT_EQ(0, std::memcmp(HostAt(host::UserTrackCheck), PatchedCheck, sizeof PatchedCheck));
    EXPECT_EQ(RunUserTrackCheck(), 1);
    for (uint32_t site :
         {host::TrackListBuildCall, host::TrackListFreeCall, host::MusicServiceCall}) {
        EXPECT_TRUE(IsInsideModule(CallTarget(site), "jukelo.asi")) << std::hex << site;
        EXPECT_EQ(*HostAt(site), 0xE8) << std::hex << site;
    }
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

// Each processed frame reads the whole keyboard once and asks no key alone,
// whatever the keys do: a station chosen by its digit, the list opened, a
// station stepped to in it, the list closed.
TEST_F(PluginRelease100, OneKeyboardReadPerProcessedFrame) {
    HMODULE plugin = LoadPlugin();
    ASSERT_NE(plugin, nullptr) << "error " << GetLastError();
    ASSERT_TRUE(CountKeyboardCalls(plugin));
    RunGraphicsStartUp();
    for (int key : {VkDigit1, VkBrowseList, VkRight, VkBrowseList}) {
        SCOPED_TRACE(key);
        ClearKeyboardCalls();
        PressKey(key);  // two processed frames
        EXPECT_EQ(CountedKeyboardCalls().keyboardState, 2);
        EXPECT_EQ(CountedKeyboardCalls().keyState, 0);
    }
    ClearKeyboardCalls();
    for (int i = 0; i < 5; ++i) RunFrame();
    EXPECT_EQ(CountedKeyboardCalls().keyboardState, 5);
    EXPECT_EQ(CountedKeyboardCalls().keyState, 0);
    ASSERT_NE(OpenStream(), nullptr) << "the keys did nothing";
}

TEST_F(PluginRelease100, FramesOnRadioOffLeaveTheHostMusicAlone) {
    Start();
    const uint32_t before = MusicServiceCalls();
    for (int i = 0; i < 3; ++i) {
        const FrameLog frame = RunFrame();
        EXPECT_EQ(FindEntry(frame.process, "AIL_open_stream"), -1) << Joined(frame.process);
    }
    EXPECT_NE(*HostAt(host::MusicService), 0xC3);
    EXPECT_EQ(MusicServiceCalls(), before + 3);
}

TEST_F(PluginRelease100, DigitKeyPlaysTheFirstTrackOfTheStationAfterTheHostsProcessing) {
    Start();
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

// Through its one call: the routine itself keeps the release's bytes.
TEST_F(PluginRelease100, HostMusicRoutineIsSilencedWhileAStationPlays) {
    const std::vector<uint8_t> routine = MusicServiceBytes();
    PlayFirstStation();
    RunFrame();
    EXPECT_EQ(MusicServiceBytes(), routine);
    EXPECT_TRUE(IsInsideModule(CallTarget(host::MusicServiceCall), "jukelo.asi"));
    EXPECT_EQ(HostCodeProtectionFaults(), "") << "host code left writable after silencing";
    const uint32_t before = MusicServiceCalls();
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_EQ(MusicServiceCalls(), before);
    EXPECT_EQ(MusicServiceWrongObjectCalls(), 0u);
}

TEST_F(PluginRelease100, DrawnFramesShowTheDeviceWithSaneArguments) {
    PlayFirstStation();
    for (int i = 0; i < 30; ++i) RunFrame();  // the device slides in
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

// With the panel set to fade out, a station change holds it for more frames
// than the fade takes: the host is never given a fade beyond opaque, and the
// panel still fades out and goes.
TEST_F(PluginRelease100, AFadingPanelGivesTheHostFadesWithinItsRange) {
    ASSERT_TRUE(CreateDirectoryA((HarnessFolder() + "scripts").c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    std::FILE* file = std::fopen((HarnessFolder() + "scripts\\jukelo.ini").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("[STATION_UI]\r\nFADE_OUT_MP3_STATION=1\r\n", file);
    std::fclose(file);
    PlayFirstStation();
    // The track plays on without ending: a track change would show the panel again.
    Sound()->advancePerServiceMs = 0;
    ClearRecordedHostCalls();
    int framesWithSprite = 0;
    int lastFrameWithSprite = -1;
    for (int i = 0; i < 260; ++i) {
        const size_t drawsBefore = RecordedHostCalls().draws.size();
        RunFrame();
        bool sprite = false;
        for (size_t d = drawsBefore; d < RecordedHostCalls().draws.size(); ++d)
            sprite = sprite || RecordedHostCalls().draws[d].sprite;
        if (sprite) {
            ++framesWithSprite;
            lastFrameWithSprite = i;
        }
    }
    const HostCalls& calls = RecordedHostCalls();
    EXPECT_TRUE(calls.faults.empty()) << calls.faults.front();
    EXPECT_GT(framesWithSprite, 100);
    EXPECT_LT(lastFrameWithSprite, 259) << "the panel never faded out: the setting was not read";
}

TEST_F(PluginRelease100, SecondDigitChangesStation) {
    PlayFirstStation();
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

TEST_F(PluginRelease100, TrackPlayedToItsEndMovesToTheNextTrack) {
    Start();
    PressKey(VkDigit2);
    const std::vector<std::string> tracks = ExpectedTrackPaths(1);
    ASSERT_GE(tracks.size(), 2u);
    // The frame that finds the track ended opens the next one itself.
    Sound()->advancePerServiceMs = 1000000;
    RunFrame();
    Sound()->advancePerServiceMs = 40;
    const HarnessStream* stream = OpenStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::string(stream->path), tracks[1]);
    EXPECT_EQ(HostValue<int32_t>(host::UserTrackIndex), 1);
}

TEST_F(PluginRelease100, StepsToRadioAndToRadioOffWhichGivesTheHostItsMusicBack) {
    Start();
    PressKey(VkDigit2);
    PressKey(VkBrowseList);
    const FrameLog right = PressKey(VkRight);  // station 2 -> the first radio station
    EXPECT_NE(FindEntry(right.process, "AIL_open_stream AUDIO\\CHAT.wav"), -1)
        << Joined(right.process);
    const uint32_t silent = MusicServiceCalls();
    RunFrame();
    EXPECT_EQ(MusicServiceCalls(), silent);

    for (int i = 0; i < 3; ++i) PressKey(VkLeft);  // radio 0 -> 1 -> 0 -> Radio Off
    RunFrame();
    EXPECT_EQ(OpenStream(), nullptr);
    EXPECT_EQ(*HostAt(host::MusicService), 0x81);  // the routine's own first byte throughout
    EXPECT_EQ(HostCodeProtectionFaults(), "") << "host code left writable";
    const uint32_t before = MusicServiceCalls();
    RunFrame();
    EXPECT_EQ(MusicServiceCalls(), before + 1);
    EXPECT_EQ(MusicServiceWrongObjectCalls(), 0u);
}

TEST_F(PluginRelease100, HostsListBuildCallReachesThePlugin) {
    PlayFirstStation();
    ClearHarnessLog();
    RunListCall(host::TrackListBuildCall);
    EXPECT_EQ(FindEntry(HarnessLog(), "host BuildList"), -1) << Joined(HarnessLog());
    const std::vector<std::string> expected = ExpectedTrackPaths(0);
    const int32_t count = HostValue<int32_t>(host::UserTrackCount);
    const TrackWalk walk =
        WalkUserTracks(HostValue<void*>(host::UserTrackList), count, host::TrackEntry);
    EXPECT_TRUE(walk.ok) << walk.why;
    EXPECT_EQ(walk.paths, expected);
}

// A file copied into the playing station's folder while the game runs is in
// the host's list within two seconds of frames, and the playing track goes on
// in the stream it had.
TEST_F(PluginRelease100, FileCopiedIntoThePlayingStationJoinsItsListWhileItPlays) {
    PlayFirstStation();
    const HarnessStream* playing = OpenStream();
    ASSERT_NE(playing, nullptr);
    const std::string playingPath = playing->path;
    const std::vector<std::string> before = ExpectedTrackPaths(0);
    ASSERT_FALSE(before.empty());
    const std::string copy =
        HarnessFolder() + "mp3_stations\\" + StationFolder(0) + "\\zz copied.mp3";
    ASSERT_TRUE(CopyFileA(before[0].c_str(), copy.c_str(), FALSE));

    const DWORD start = GetTickCount();
    bool listed = false;
    while (!listed && GetTickCount() - start < 2000) {
        RunFrame();
        Sleep(15);
        listed = HostValue<int32_t>(host::UserTrackCount) == int32_t(before.size()) + 1;
    }
    EXPECT_TRUE(listed) << "not listed within two seconds of frames";
    const int32_t count = HostValue<int32_t>(host::UserTrackCount);
    const TrackWalk walk =
        WalkUserTracks(HostValue<void*>(host::UserTrackList), count, host::TrackEntry);
    EXPECT_TRUE(walk.ok) << walk.why;
    EXPECT_EQ(walk.paths, ExpectedTrackPaths(0));
    EXPECT_EQ(OpenStream(), playing);
    ASSERT_NE(OpenStream(), nullptr);
    EXPECT_EQ(std::string(OpenStream()->path), playingPath);
    EXPECT_EQ(HostValue<int32_t>(host::UserTrackIndex), 0);
}

// The host frees its list when it leaves a game: the plug-in's lists go, the
// host's variables name no freed record, and the next build lists the
// stations again.
TEST_F(PluginRelease100, HostsListFreeCallReachesThePluginAndEmptiesTheHostsList) {
    PlayFirstStation();
    ASSERT_NE(HostValue<void*>(host::UserTrackList), nullptr);
    const int32_t tracksBefore = HostValue<int32_t>(host::UserTrackCount);
    ClearHarnessLog();
    RunListCall(host::TrackListFreeCall);
    EXPECT_EQ(FindEntry(HarnessLog(), "host FreeList"), -1) << Joined(HarnessLog());
    EXPECT_EQ(HostValue<void*>(host::UserTrackList), nullptr);
    EXPECT_EQ(HostValue<int32_t>(host::UserTrackCount), 0);
    EXPECT_EQ(HostValue<int32_t>(host::UserTrackIndex), 0);
    // The stations keep their folders: the next build finds them again and
    // gives the host a list to walk, and frames go on without faults.
    RunListCall(host::TrackListBuildCall);
    // The worker reads the stations again beside the frames.
    const DWORD start = GetTickCount();
    while (HostValue<int32_t>(host::UserTrackCount) != tracksBefore &&
           GetTickCount() - start < 20000) {
        RunFrame();
        Sleep(10);
    }
    ASSERT_NE(HostValue<void*>(host::UserTrackList), nullptr);
    EXPECT_EQ(HostValue<int32_t>(host::UserTrackCount), tracksBefore);
    const TrackWalk walk =
        WalkUserTracks(HostValue<void*>(host::UserTrackList), tracksBefore, host::TrackEntry);
    EXPECT_TRUE(walk.ok) << walk.why;
    EXPECT_TRUE(RecordedHostCalls().faults.empty()) << RecordedHostCalls().faults.front();
}

TEST_F(PluginRelease100, ShutdownReleasesTheTextureBeforeTheHost) {
    Start();
    ClearHarnessLog();
    ClearRecordedHostCalls();
    RunHostRoutine(host::GraphicsShutdownSite);
    EXPECT_ORDER(HarnessLog(), "host GraphicsShutdown", EventOrder::Before);
    EXPECT_EQ(RecordedHostCalls().dictionariesDestroyed, 1);
}

// The plug-in pins itself: a FreeLibrary leaves it mapped and its hooks
// working, never pointing into unmapped code.
TEST_F(PluginRelease100, FreeLibraryLeavesThePluginInPlace) {
    Start();
    HMODULE plugin = GetModuleHandleA("jukelo.asi");
    ASSERT_NE(plugin, nullptr);
    FreeLibrary(plugin);
    FreeLibrary(plugin);
    EXPECT_EQ(GetModuleHandleA("jukelo.asi"), plugin);
    const FrameLog pressed = PressKey(VkDigit1);
    EXPECT_NE(FindEntry(pressed.process, "AIL_open_stream"), -1) << Joined(pressed.process);
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_NE(OpenStream(), nullptr);
}

}  // namespace
