// The plug-in turning itself off in the host, from every place it can, and
// the host's music routine beside other programs. Each case runs in a process
// of its own.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/win32/game_folder.h"
#include "tests/win32/harness_log.h"
#include "tests/win32/harness_session.h"
#include "tests/win32/host_facts.h"
#include "tests/win32/host_layout.h"
#include "tests/win32/import_hook.h"

namespace {

std::string StartupLog() { return ReadWholeFile(HarnessFolder() + "scripts\\jukelo.log"); }

std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return "";
    const size_t newline = text.rfind('\n', end);
    const size_t start = newline == std::string::npos ? 0 : newline + 1;
    return text.substr(start, end + 1 - start);
}

// Another program changes the host's code while the game runs: the code
// pages are lifted for it and protected again.
void ChangeHostLater(void (*change)()) {
    ASSERT_TRUE(OpenHostRange());
    change();
    FlushInstructionCache(GetCurrentProcess(), HostAt(host::RangeStart), host::RangeSize);
    ASSERT_TRUE(ProtectHostCode());
}

void OtherBuildList() { Record("other BuildList"); }
void BuildCallTakenOver() {
    WriteCall(host::TrackListBuildCall, reinterpret_cast<uintptr_t>(&OtherBuildList));
}

// VirtualProtect as the plug-in sees it: the pages of one host address are
// refused while `refusals` lasts, one fewer each time.
uint32_t refusedAddress = 0;
int refusals = 0;

BOOL WINAPI RefuseAPage(LPVOID address, SIZE_T size, DWORD protection, PDWORD old) {
    const auto page = reinterpret_cast<uintptr_t>(HostAt(refusedAddress)) & ~uintptr_t(0xFFF);
    const auto at = reinterpret_cast<uintptr_t>(address);
    if (refusals > 0 && at >= page && at < page + 0x1000) {
        --refusals;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return VirtualProtect(address, size, protection, old);
}

bool RefuseWritesAt(HMODULE plugin, uint32_t address, int times) {
    refusedAddress = address;
    refusals = times;
    return ReplaceImport(plugin, "KERNEL32.dll", "VirtualProtect",
                         reinterpret_cast<void*>(&RefuseAPage));
}

void PlayTheFirstStation() {
    RunGraphicsStartUp();
    PressKey(VkDigit1);
    ASSERT_NE(OpenStream(), nullptr);
}

struct StopCase {
    const char* name;
    void (*before)();  // the host as another program left it before the load; none: as released
    // From the plug-in's load to its stop.
    void (*stop)(HMODULE plugin);
    bool logsAStop;  // the log's last line says what the stop gave back
};

const StopCase StopCases[] = {
    // Another program took over the host's list building before the load.
    {"AtLoad", BuildCallTakenOver, [](HMODULE) { RunGraphicsStartUp(); }, false},
    // The check routine's page cannot be made writable at the graphics
    // start-up.
    {"AtTheGraphicsStartUp", nullptr,
     [](HMODULE plugin) {
         ASSERT_TRUE(RefuseWritesAt(plugin, host::UserTrackCheck, 1000));
         RunGraphicsStartUp();
     },
     true},
    // A station plays when the host starts its graphics again, and another
    // program has taken over the host's list building in the meantime.
    {"AtALaterGraphicsStartUp", nullptr,
     [](HMODULE) {
         PlayTheFirstStation();
         ChangeHostLater(BuildCallTakenOver);
         RunGraphicsStartUp();
     },
     true},
    // In a host that calls its music routine from a second place too, the
    // write that gives the routine its first byte back on Radio Off is
    // refused once; the stop's own give-back goes through.
    {"DuringFrames", SecondCallOfTheMusicRoutine,
     [](HMODULE plugin) {
         PlayTheFirstStation();
         ASSERT_EQ(*HostAt(host::MusicService), 0xC3);
         ASSERT_TRUE(RefuseWritesAt(plugin, host::MusicService, 1));
         PressKey(VkBrowseList);
         PressKey(VkLeft);  // from the first station, one step back is Radio Off
         RunFrame();
     },
     true},
};

class PluginStopsCleanly : public testing::TestWithParam<StopCase> {};

// However the plug-in stops: no stream of its own stays open, the host's
// music routine runs in every frame after, on the host's music object, and
// the keys open nothing. Where it stopped after its start, the log's last
// line says what it gave back.
TEST_P(PluginStopsCleanly, NoStreamStaysOpenAndTheHostsMusicRuns) {
    const StopCase& c = GetParam();
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100, c.before));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    HMODULE plugin = LoadPlugin();
    ASSERT_NE(plugin, nullptr) << "error " << GetLastError();
    ASSERT_NO_FATAL_FAILURE(c.stop(plugin));

    EXPECT_EQ(Sound()->openCount, 0) << "a stream of the plug-in stays open";
    const uint32_t before = MusicServiceCalls();
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_EQ(MusicServiceCalls(), before + 3);
    EXPECT_EQ(MusicServiceWrongObjectCalls(), 0u);
    const FrameLog pressed = PressKey(VkDigit2);
    EXPECT_EQ(FindEntry(pressed.process, "AIL_open_stream"), -1) << Joined(pressed.process);
    EXPECT_EQ(Sound()->openCount, 0);
    EXPECT_EQ(HostCodeProtectionFaults(), "");

    const std::string log = StartupLog();
    EXPECT_NE(log.find("the plug-in st"), std::string::npos) << log;
    if (c.logsAStop) {
        const std::string last = LastLine(log);
        EXPECT_EQ(last.rfind("given back: ", 0), 0u) << log;
        EXPECT_NE(last.find("its keys do nothing"), std::string::npos) << last;
        EXPECT_EQ(last.find("may stay silent"), std::string::npos) << last;
    }
}

INSTANTIATE_TEST_SUITE_P(Host, PluginStopsCleanly, testing::ValuesIn(StopCases),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.name);
                         });

// Another program's hook of the music routine: it saves the routine's first
// six bytes, jumps to its own code, and later puts back what it saved.
uint8_t savedByTheOther[6];

void OtherMusicService() { Record("other music"); }
void HookTheMusicRoutine() {
    std::memcpy(savedByTheOther, HostAt(host::MusicService), sizeof savedByTheOther);
    WriteJump(host::MusicService, reinterpret_cast<uintptr_t>(&OtherMusicService));
}
void PutBackTheMusicRoutine() {
    std::memcpy(HostAt(host::MusicService), savedByTheOther, sizeof savedByTheOther);
}

// While a folder station plays, another program hooks the host's music
// routine and later puts back what it saved: what it saved is the release's
// routine, so the routine is whole again and the host's music runs once the
// station is left. The plug-in runs on throughout.
TEST(PluginBesideAMusicHook, TheRoutineIsTheReleasesAgainAndTheHostsMusicRuns) {
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::vector<uint8_t> released = MusicServiceBytes();
    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstStation());

    ChangeHostLater(HookTheMusicRoutine);
    EXPECT_EQ(std::vector<uint8_t>(savedByTheOther, savedByTheOther + 6),
              std::vector<uint8_t>(released.begin(), released.begin() + 6));
    for (int i = 0; i < 3; ++i) RunFrame();
    // A later graphics start-up finds the hook no business of the plug-in's.
    RunGraphicsStartUp();
    PressKey(VkDigit2);
    ASSERT_NE(OpenStream(), nullptr) << StartupLog();
    ChangeHostLater(PutBackTheMusicRoutine);
    EXPECT_EQ(MusicServiceBytes(), released);

    PressKey(VkBrowseList);
    PressKey(VkLeft);
    PressKey(VkLeft);  // station 2 -> 1 -> Radio Off
    RunFrame();
    EXPECT_EQ(OpenStream(), nullptr);
    const uint32_t before = MusicServiceCalls();
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_EQ(MusicServiceCalls(), before + 3);
    EXPECT_EQ(MusicServiceWrongObjectCalls(), 0u);
    EXPECT_EQ(StartupLog().find("the plug-in stopped"), std::string::npos) << StartupLog();
}

// From the graphics start-up on, no frame changes a byte of the host's code,
// whatever the player does: stations, the list, the radio, Radio Off.
TEST(PluginRelease100Frames, NoHostCodeByteChangesInAnyFrame) {
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    RunGraphicsStartUp();
    const uint8_t* const code = HostAt(host::RangeStart);
    const std::vector<uint8_t> startedUp(code, code + (host::CodeEnd - host::RangeStart));

    // 0: a frame without a key. In the list, Left and Right step through the
    // whole table: from the first station, Left is Radio Off.
    const int keys[] = {0,        VkDigit1,     0,       VkDigit2, VkBrowseList, VkLeft,
                        VkLeft,   VkRight,      VkRight, VkRight,  VkRight,      VkBrowseList,
                        VkDigit1, VkBrowseList, VkLeft,  0};
    int frame = 0;
    bool played = false;
    bool radioOff = false;
    for (int key : keys) {
        for (bool down : {true, false}) {
            SetKey(key, down && key != 0);
            RunFrame();
            ++frame;
            played = played || OpenStream() != nullptr;
            radioOff = radioOff || (played && Sound()->openCount == 0);
            if (std::memcmp(code, startedUp.data(), startedUp.size()) == 0) continue;
            size_t at = 0;
            while (code[at] == startedUp[at]) ++at;
            FAIL() << "frame " << frame << " changed the host's code at 0x" << std::hex
                   << (host::RangeStart + uint32_t(at));
        }
    }
    EXPECT_TRUE(played) << "no station played";
    EXPECT_TRUE(radioOff) << "Radio Off was never reached";
}

}  // namespace
