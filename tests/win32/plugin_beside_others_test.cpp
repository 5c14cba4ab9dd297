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
void MusicRoutineReturnsAtOnce() {
    *HostAt(host::MusicService) = 0xC3;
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
    RunHostRoutine(host::GraphicsInitSite);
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

struct StaysOffCase {
    const char* name;
    uint32_t marker;
    void (*change)();
};

const StaysOffCase StaysOffCases[] = {
    {"NoReleaseMarker", 0, nullptr},
    {"Release110", host::ReleaseMarker110, nullptr},
    {"AnEventSiteHoldsNoCall", host::ReleaseMarker100, NoCallAtTheFrameProcessSite},
    {"ATrackListCallIsTakenOver", host::ReleaseMarker100, BuildCallTakenOver},
    {"TheCheckRoutineIsRedirected", host::ReleaseMarker100, CheckRoutineRedirected},
    {"TheMusicRoutineReturnsAtOnce", host::ReleaseMarker100, MusicRoutineReturnsAtOnce},
};

class PluginStaysOff : public testing::TestWithParam<StaysOffCase> {};

// The host as the plug-in finds it, run once without the plug-in and once
// with it: the same host bytes and the same log, no stream, no settings file.
TEST_P(PluginStaysOff, TheHostRunsAsIfThePluginWereAbsent) {
    const StaysOffCase& c = GetParam();
    ASSERT_TRUE(PrepareHost(c.marker, c.change));
    ASSERT_NE(LoadSoundLibrary(), nullptr);
    const std::vector<uint8_t> before = HostBytes();
    const std::vector<std::string> absent = RunHostSession();

    ASSERT_TRUE(PrepareHost(c.marker, c.change));
    ASSERT_EQ(FirstDifference(before), "");
    ASSERT_NE(LoadPlugin(), nullptr) << "error " << GetLastError();
    EXPECT_EQ(FirstDifference(before), "") << "the plug-in wrote into the host at load";
    const std::vector<std::string> present = RunHostSession();
    EXPECT_EQ(present, absent) << "with the plug-in:\n"
                               << Joined(present) << "without it:\n"
                               << Joined(absent);
    EXPECT_EQ(FirstDifference(before), "");
    EXPECT_EQ(Sound()->opened, 0);
    EXPECT_FALSE(FileExists(HarnessFolder() + "scripts\\jukelo.ini"));
}

INSTANTIATE_TEST_SUITE_P(Host, PluginStaysOff, testing::ValuesIn(StaysOffCases),
                         [](const testing::TestParamInfo<StaysOffCase>& info) {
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
    RunHostRoutine(host::GraphicsInitSite);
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

    RunHostRoutine(host::GraphicsInitSite);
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
    RunHostRoutine(host::GraphicsInitSite);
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
    EXPECT_NE(log.find("the plug-in stays off: the FrameProcessEvent call at 0x48E49B calls 0x"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(", which is not executable code"), std::string::npos) << log;
    EXPECT_FALSE(FileExists(HarnessFolder() + "scripts\\jukelo.ini"));
}

}  // namespace
