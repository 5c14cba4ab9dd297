// The plug-in in hosts it must not change, and beside other programs that
// changed the host first. Each case runs in a process of its own.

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
#include "tests/win32/host_functions.h"
#include "tests/win32/host_layout.h"
#include "tests/win32/import_hook.h"

namespace {

// Another program's code, as it would have put it into the host.
void OtherBuildList() {
    Record("other BuildList");
}

int32_t OtherUserTrackCheck() {
    Record("other check");
    return 1;
}

// Another plug-in's hook of the process event: it runs, then calls what the
// site called before it.
void OtherFrameProcess() {
    Record("other FrameProcess");
    reinterpret_cast<void (*)()>(HostAt(host::FrameProcessCallee))();
}

// Another program's hook of the host's music routine: it does its own work
// and returns, as the routine would.
void OtherMusicService() {
    Record("other music");
}

void NoCallAtTheFrameProcessSite() {
    // mov eax, [esp]... five bytes that are no call.
    const uint8_t notACall[] = {0x8B, 0x04, 0x24, 0x90, 0x90};
    std::memcpy(HostAt(host::FrameProcessSite), notACall, sizeof notACall);
}
void BuildCallTakenOver() {
    WriteCall(host::TrackListBuildCall, reinterpret_cast<uintptr_t>(&OtherBuildList));
}
void CheckRoutineRedirected() {
    WriteJump(host::UserTrackCheck, reinterpret_cast<uintptr_t>(&OtherUserTrackCheck));
}
void FreeCallTakenOver() {
    WriteCall(host::TrackListFreeCall, reinterpret_cast<uintptr_t>(&OtherBuildList));
}
void MusicRoutineReturnsAtOnce() {
    *HostAt(host::MusicService) = 0xC3;
}
void MusicRoutineHooked() {
    WriteJump(host::MusicService, reinterpret_cast<uintptr_t>(&OtherMusicService));
}
// A hook behind the routine's first byte, which the plug-in's return holds.
void MusicRoutineHookedBehindTheReturn() {
    WriteJump(host::MusicService + 1, reinterpret_cast<uintptr_t>(&OtherMusicService));
}
void OtherPluginAtTheFrameProcessSite() {
    WriteCall(host::FrameProcessSite, reinterpret_cast<uintptr_t>(&OtherFrameProcess));
}

// A game session as the host runs it: graphics init, frames with a station
// key pressed, the list calls, the check, shutdown. Everything the host and
// its sound library were asked to do is in the log.
std::vector<std::string> RunHostSession() {
    ClearHarnessLog();
    Record("check answers " + std::to_string(RunUserTrackCheck()));
    RunGraphicsStartUp();
    const uint32_t musicCallsBefore = MusicServiceCalls();
    for (int frame = 0; frame < 6; ++frame) {
        SetKey(VkDigit1, frame == 2);
        RunHostRoutine(host::FrameProcessSite);
        RunMusicService();
        RunHostRoutine(host::FrameDrawSite);
    }
    RunListCall(host::TrackListBuildCall);
    RunListCall(host::TrackListFreeCall);
    Record("check answers " + std::to_string(RunUserTrackCheck()));
    Record("music routine ran " + std::to_string(MusicServiceCalls() - musicCallsBefore) + " times");
    RunHostRoutine(host::GraphicsShutdownSite);
    return HarnessLog();
}

std::vector<uint8_t> HostBytes() {
    return std::vector<uint8_t>(HostAt(host::RangeStart), HostAt(host::RangeStart) + host::RangeSize);
}

// The first host address whose byte differs, as text; empty when none does.
std::string FirstDifference(const std::vector<uint8_t>& before) {
    const std::vector<uint8_t> now = HostBytes();
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] == before[i]) continue;
        char text[80];
        std::snprintf(text, sizeof text, "0x%lx: 0x%02X became 0x%02X",
                      static_cast<unsigned long>(host::RangeStart + i), before[i], now[i]);
        return text;
    }
    return "";
}

// Another program changes the host's code while the game runs, as a plug-in
// loaded after this one would: the code pages are lifted for it and
// protected again.
void ChangeHostLater(void (*change)()) {
    ASSERT_TRUE(OpenHostRange());
    change();
    FlushInstructionCache(GetCurrentProcess(), HostAt(host::RangeStart), host::RangeSize);
    ASSERT_TRUE(ProtectHostCode());
}

std::string StartupLog() {
    return ReadWholeFile(HarnessFolder() + "scripts\\jukelo.log");
}

std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return "";
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start + 1));
}

// When the other program changed the host: before the plug-in was loaded,
// or after it (a plug-in loaded later), before the graphics start-up.
enum class Changed { BeforeLoad, AfterLoad };

struct StaysOffCase {
    const char* name;
    uint32_t marker;
    void (*change)();
    Changed when;
    const char* logSays;  // a line of the start-up log, from its start
};

const StaysOffCase StaysOffCases[] = {
    {"NoReleaseMarker", 0, nullptr, Changed::BeforeLoad,
     "the plug-in stays off: this game program is no version Jukelo knows"},
    {"Release110", host::ReleaseMarker110, nullptr, Changed::BeforeLoad,
     "the plug-in stays off: this is the game's version 1.1"},
    {"AnEventSiteHoldsNoCall", host::ReleaseMarker100, NoCallAtTheFrameProcessSite,
     Changed::BeforeLoad, "  the FrameProcessEvent call at 0x48E49B holds no call"},
    {"ATrackListCallIsTakenOver", host::ReleaseMarker100, BuildCallTakenOver, Changed::BeforeLoad,
     "the plug-in stays off: another plug-in or program has already changed the game's "
     "user-track player"},
    {"TheCheckRoutineIsRedirected", host::ReleaseMarker100, CheckRoutineRedirected,
     Changed::BeforeLoad, "  HostUserTrackCheck at 0x57A9C0 already jumps or returns"},
    {"TheMusicRoutineReturnsAtOnce", host::ReleaseMarker100, MusicRoutineReturnsAtOnce,
     Changed::BeforeLoad, "  HostMusicService at 0x57D690 already jumps or returns (C3"},
    {"TheBuildCallIsTakenOverAfterLoad", host::ReleaseMarker100, BuildCallTakenOver,
     Changed::AfterLoad,
     "the plug-in stays off: another plug-in or program changed the game's user-track player"},
    {"TheFreeCallIsTakenOverAfterLoad", host::ReleaseMarker100, FreeCallTakenOver,
     Changed::AfterLoad, "  HostTrackListFreeCall at 0x566E2D holds E8"},
    {"TheCheckRoutineIsRedirectedAfterLoad", host::ReleaseMarker100, CheckRoutineRedirected,
     Changed::AfterLoad, "  HostUserTrackCheck at 0x57A9C0 holds E9"},
    {"TheMusicRoutineIsHookedAfterLoad", host::ReleaseMarker100, MusicRoutineHooked,
     Changed::AfterLoad, "  HostMusicService at 0x57D690 holds E9"},
};

class PluginStaysOff : public testing::TestWithParam<StaysOffCase> {};

// The host as the other program left it, run once without the plug-in and
// once with it: the same host bytes and the same log, no stream, no settings
// file, and the plug-in's own log says why.
TEST_P(PluginStaysOff, TheHostRunsAsIfThePluginWereAbsent) {
    const StaysOffCase& c = GetParam();
    ASSERT_TRUE(PrepareHost(c.marker, c.change));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::vector<uint8_t> before = HostBytes();
    const std::vector<std::string> absent = RunHostSession();

    const bool changedFirst = c.when == Changed::BeforeLoad;
    ASSERT_TRUE(PrepareHost(c.marker, changedFirst ? c.change : nullptr));
    if (changedFirst) {
        ASSERT_EQ(FirstDifference(before), "");
    }
    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    if (changedFirst) {
        EXPECT_EQ(FirstDifference(before), "") << "the plug-in wrote into the host at load";
    } else {
        ChangeHostLater(c.change);
    }
    const std::vector<std::string> present = RunHostSession();
    EXPECT_EQ(present, absent) << "with the plug-in:\n"
                               << Joined(present) << "without it:\n"
                               << Joined(absent);
    EXPECT_EQ(FirstDifference(before), "");
    EXPECT_EQ(Sound()->opened, 0);
    EXPECT_FALSE(FileExists(HarnessFolder() + "scripts\\jukelo.ini"));
    EXPECT_NE(StartupLog().find("\r\n" + std::string(c.logSays)), std::string::npos)
        << StartupLog();
}

INSTANTIATE_TEST_SUITE_P(Host, PluginStaysOff, testing::ValuesIn(StaysOffCases),
                         [](const testing::TestParamInfo<StaysOffCase>& info) {
                             return std::string(info.param.name);
                         });

// How the player leaves the station that is playing.
void PressTheNextStation() { PressKey(VkDigit2); }
void TurnTheRadioOff() {
    PressKey(VkBrowseList);
    PressKey(VkLeft);  // from the first station, one step back is Radio Off
    RunFrame();        // the frame after the step gives the music routine back
}

struct ChangedWhilePlayingCase {
    const char* name;
    void (*change)();
    void (*leaveTheStation)();
    std::vector<std::string> musicRoutineRuns;  // what the host's call of the routine does then
    const char* givenBack;                      // a part of the log's last line
};

const ChangedWhilePlayingCase ChangedWhilePlayingCases[] = {
    // The plug-in would write its return over the other program's jump.
    {"AJumpThenTheNextStation",
     MusicRoutineHooked,
     PressTheNextStation,
     {"other music"},
     "Not given back: the game's music routine, which another program changed while Jukelo "
     "held it silent: the game's radio may stay silent until the game is restarted"},
    // The plug-in would write the routine's first byte back in front of the
    // other program's bytes: a mixed instruction the host would die on.
    {"AJumpBehindTheReturnThenRadioOff",
     MusicRoutineHookedBehindTheReturn,
     TurnTheRadioOff,
     {},
     "the game's radio may stay silent until the game is restarted"},
};

class PluginStopsWhenTheMusicRoutineIsHooked
    : public testing::TestWithParam<ChangedWhilePlayingCase> {};

// In a host that calls its music routine from a second place too, the
// plug-in silences the routine by its first byte. A station plays, so the
// routine returns at once; then another program hooks the routine with a
// jump. The plug-in's next change finds the other program's bytes: it writes
// nothing there, stops with its music, and says why and what it could not
// give back. The host runs the other program's hook.
TEST_P(PluginStopsWhenTheMusicRoutineIsHooked, NoByteOfTheOtherProgramIsLost) {
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100, SecondCallOfTheMusicRoutine));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    RunGraphicsStartUp();
    PressKey(VkDigit1);
    ASSERT_NE(OpenStream(), nullptr);
    ASSERT_EQ(*HostAt(host::MusicService), 0xC3);

    const ChangedWhilePlayingCase& c = GetParam();
    ChangeHostLater(c.change);
    const std::vector<uint8_t> theirs(HostAt(host::MusicService), HostAt(host::MusicService) + 6);
    c.leaveTheStation();
    EXPECT_EQ(std::vector<uint8_t>(HostAt(host::MusicService), HostAt(host::MusicService) + 6),
              theirs);
    EXPECT_EQ(Sound()->openCount, 0) << "the plug-in's music plays on after it stopped";

    ClearHarnessLog();
    RunMusicService();
    EXPECT_EQ(HarnessLog(), c.musicRoutineRuns);
    const FrameLog after = PressKey(VkDigit1);
    EXPECT_EQ(after.process, std::vector<std::string>{"host FrameProcess"});
    EXPECT_EQ(HostCodeProtectionFaults(), "");
    const std::string log = StartupLog();
    EXPECT_NE(log.find(" the plug-in stopped: another plug-in or program changed the game's music "
                       "routine, where Jukelo hooks in while the game ran"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\r\n  HostMusicService at 0x57D690 holds "), std::string::npos) << log;
    EXPECT_NE(LastLine(log).find(c.givenBack), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Host, PluginStopsWhenTheMusicRoutineIsHooked,
                         testing::ValuesIn(ChangedWhilePlayingCases),
                         [](const testing::TestParamInfo<ChangedWhilePlayingCase>& info) {
                             return std::string(info.param.name);
                         });

bool IsInside(uintptr_t address, HMODULE module) {
    const auto base = reinterpret_cast<uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return address >= base && address < base + nt->OptionalHeader.SizeOfImage;
}

// Kits hook event sites by chaining: the plug-in calls the other plug-in's
// hook, which calls the host.
TEST(PluginBesideOthers, AnotherPluginChainedAtAnEventSiteKeepsRunning) {
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100, OtherPluginAtTheFrameProcessSite));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    RunGraphicsStartUp();
    const FrameLog pressed = PressKey(VkDigit1);
    const int other = FindEntry(pressed.process, "other FrameProcess");
    const int hostEntry = FindEntry(pressed.process, "host FrameProcess");
    const int opened = FindEntry(pressed.process, "AIL_open_stream");
    EXPECT_EQ(other, 0) << Joined(pressed.process);
    EXPECT_EQ(hostEntry, 1) << Joined(pressed.process);
    EXPECT_GT(opened, hostEntry) << Joined(pressed.process);
    EXPECT_NE(OpenStream(), nullptr);
    const FrameLog next = RunFrame();
    EXPECT_EQ(CountEntries(next.process, "other FrameProcess"), 1u) << Joined(next.process);
}

// The same plug-in in the game folder and in scripts\: the first copy runs,
// the second stays off, and a key press opens one stream.
TEST(PluginBesideOthers, TwoCopiesOpenOneStreamPerKeyPress) {
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::string copy = HarnessFolder() + "scripts\\jukelo.asi";
    ASSERT_TRUE(CopyFileA((HarnessFolder() + "jukelo.asi").c_str(), copy.c_str(), FALSE));
    HMODULE first = LoadPlugin();
    HMODULE second = LoadPlugin(copy);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    for (uint32_t site : {host::GraphicsInitSite, host::FrameProcessSite, host::FrameDrawSite,
                          host::GraphicsShutdownSite})
        EXPECT_TRUE(IsInside(CallTarget(site), first)) << std::hex << site;

    RunGraphicsStartUp();
    const FrameLog pressed = PressKey(VkDigit1);
    EXPECT_EQ(CountEntries(pressed.process, "AIL_open_stream"), 1u) << Joined(pressed.process);
    const FrameLog changed = PressKey(VkDigit2);
    EXPECT_EQ(CountEntries(changed.process, "AIL_open_stream"), 1u) << Joined(changed.process);
    EXPECT_EQ(Sound()->openCount, 1);
}

// The check routine's page cannot be made writable: the write fails at
// graphics init, after the hooks and the list calls were changed. All of it
// is undone and the host goes on as if the plug-in were absent.
BOOL WINAPI RefuseTheCheckRoutinesPage(LPVOID address, SIZE_T size, DWORD protection,
                                       PDWORD old) {
    const auto page = reinterpret_cast<uintptr_t>(HostAt(host::UserTrackCheck)) & ~uintptr_t(0xFFF);
    const auto at = reinterpret_cast<uintptr_t>(address);
    if (at >= page && at < page + 0x1000) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return VirtualProtect(address, size, protection, old);
}

TEST(PluginBesideOthers, AFailedCodeWriteUndoesEveryChangeAndTurnsThePluginOff) {
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::vector<uint8_t> before = HostBytes();
    HMODULE plugin = LoadPlugin();
    ASSERT_NE(plugin, nullptr);
    ASSERT_NE(FirstDifference(before), "") << "the plug-in hooked nothing";
    ASSERT_TRUE(ReplaceImport(plugin, "KERNEL32.dll", "VirtualProtect",
                              reinterpret_cast<void*>(&RefuseTheCheckRoutinesPage)));

    ClearHarnessLog();
    RunGraphicsStartUp();
    EXPECT_EQ(FirstDifference(before), "");
    EXPECT_EQ(HostCodeProtectionFaults(), "");
    const uint32_t musicCalls = MusicServiceCalls();
    const FrameLog pressed = PressKey(VkDigit1);
    EXPECT_EQ(pressed.process, std::vector<std::string>{"host FrameProcess"});
    EXPECT_EQ(MusicServiceCalls(), musicCalls + 2);
    ClearHarnessLog();
    RunListCall(host::TrackListBuildCall);
    EXPECT_EQ(HarnessLog(), std::vector<std::string>{"host BuildList"});
    EXPECT_EQ(RunUserTrackCheck(), 0);
    EXPECT_EQ(Sound()->opened, 0);
    EXPECT_NE(StartupLog().find("\r\nthe plug-in stays off: Windows did not let Jukelo change the "
                                "game's code"),
              std::string::npos)
        << StartupLog();
}

// The first copy's write fails at graphics start-up; it gives up its claim on
// the process, so a second copy runs in its place. The log keeps the first
// copy's cause and adds the second copy's start below it.
TEST(PluginBesideOthers, AfterAFailedStartASecondCopyRunsAndTheLogKeepsBoth) {
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::vector<uint8_t> before = HostBytes();
    HMODULE first = LoadPlugin();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(ReplaceImport(first, "KERNEL32.dll", "VirtualProtect",
                              reinterpret_cast<void*>(&RefuseTheCheckRoutinesPage)));
    RunGraphicsStartUp();
    ASSERT_EQ(FirstDifference(before), "");

    const std::string copy = HarnessFolder() + "scripts\\jukelo.asi";
    ASSERT_TRUE(CopyFileA((HarnessFolder() + "jukelo.asi").c_str(), copy.c_str(), FALSE));
    HMODULE second = LoadPlugin(copy);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_TRUE(IsInside(CallTarget(host::FrameProcessSite), second));
    RunGraphicsStartUp();
    const FrameLog pressed = PressKey(VkDigit1);
    EXPECT_EQ(CountEntries(pressed.process, "AIL_open_stream"), 1u) << Joined(pressed.process);
    EXPECT_EQ(RunUserTrackCheck(), 1);

    const std::string log = StartupLog();
    const size_t cause = log.find("the plug-in stays off: Windows did not let Jukelo change");
    const size_t detail = log.find("  writing to the host's code at 0x57A9C0 failed");
    const size_t runs = log.find("the plug-in runs");
    EXPECT_NE(cause, std::string::npos) << log;
    EXPECT_NE(detail, std::string::npos) << log;
    EXPECT_NE(runs, std::string::npos) << log;
    EXPECT_LT(cause, runs) << log;
    EXPECT_EQ(log.find("another copy"), std::string::npos) << log;
}

// A block of data beside the host: readable and writable, not runnable.
uint8_t* DataBlock() {
    static auto* const block = static_cast<uint8_t*>(
        VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    return block;
}

void FrameProcessSiteCallsData() {
    WriteCall(host::FrameProcessSite, reinterpret_cast<uintptr_t>(DataBlock()));
}

// The process event's site holds a call, but to data: the bytes resemble the
// release, the target is no code. The plug-in changes nothing and its log
// says why. (The host's own frames would call the data, so none is run.)
TEST(PluginBesideOthers, AnEventSiteThatCallsDataIsRefused) {
    ASSERT_NE(DataBlock(), nullptr) << "error " << GetLastError();
    ASSERT_TRUE(PrepareHost(host::ReleaseMarker100, FrameProcessSiteCallsData));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::vector<uint8_t> before = HostBytes();
    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    EXPECT_EQ(FirstDifference(before), "") << "the plug-in wrote into the host at load";
    ClearHarnessLog();
    RunHostRoutine(host::GraphicsInitSite);
    EXPECT_EQ(HarnessLog(), std::vector<std::string>{"host GraphicsInit"});
    EXPECT_EQ(FirstDifference(before), "");
    const std::string log = ReadWholeFile(HarnessFolder() + "scripts\\jukelo.log");
    EXPECT_NE(log.find("\r\nthe plug-in stays off: another plug-in or program has already changed "
                       "the game's frame loop"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\r\n  the FrameProcessEvent call at 0x48E49B calls 0x"), std::string::npos)
        << log;
    EXPECT_NE(log.find(", which is not executable code"), std::string::npos) << log;
    EXPECT_FALSE(FileExists(HarnessFolder() + "scripts\\jukelo.ini"));
}

}  // namespace
