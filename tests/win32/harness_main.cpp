// The host laid out at its real addresses, the harness's mss32.dll beside it,
// and jukelo.asi loaded into it the way the plug-in loader does.
//
// A plug-in pins itself and runs once per process, so every case that loads
// it (the suites named Plugin...) runs in a harness process of its own: a
// plain run starts one child per case, and `--gtest_filter=<case>` runs one
// case alone in this process. The harness's self-checks run in this process.

#include <gtest/gtest.h>
#include <windows.h>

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
#include "tests/win32/track_walk.h"

namespace {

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

TEST(HarnessSelfCheck, TextFadeBeyondOpaqueIsCaught) {
    uintptr_t setTextFade = 0;
    for (const HostFunctionJump& jump : HostFunctionJumps())
        if (jump.address == host::SetTextFade) setTextFade = jump.implementation;
    ASSERT_NE(setTextFade, 0u);
    ClearRecordedHostCalls();
    reinterpret_cast<void (*)(float)>(setTextFade)(255.0f);
    EXPECT_TRUE(RecordedHostCalls().faults.empty());
    reinterpret_cast<void (*)(float)>(setTextFade)(995.0f);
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

TEST(GamePath, RefusalIsShownOncePerRun) {
    // 250 characters: the executable's own path fits MAX_PATH, no game path
    // fits the 261-byte buffer ("mp3_stations" is the shortest).
    ASSERT_TRUE(MakeGameFolder());
    const std::string copy = CopyIntoFolderOfLength(250);
    ASSERT_FALSE(copy.empty()) << "error " << GetLastError();
    // The folder goes without its final separator, which would escape the quote.
    const std::string folder = HarnessFolder().substr(0, HarnessFolder().size() - 1);
    EXPECT_EQ(RunChild("\"" + copy + "\" " + RefusedGamePathMode + " \"" + folder + "\""), 0u);
    RemoveTree(HarnessFolder() + "deep");
}

// The same image based elsewhere: every host address moves by the load delta.
TEST(MovedImage, CasesPassWithALoadDelta) {
    const std::string moved = HarnessFolder() + "jukelo_harness_moved.exe";
    ASSERT_TRUE(FileExists(moved));
    for (const char* name :
         {"PluginRelease100.GraphicsInitRunsAfterTheHostAndTakesOverTheUserTrackPlayer",
          "PluginRelease100.StepsToRadioAndToRadioOffWhichGivesTheHostItsMusicBack",
          "Host/PluginStaysOff.TheHostRunsAsIfThePluginWereAbsent/ATrackListCallIsTakenOver"})
        EXPECT_EQ(RunChild("\"" + moved + "\" --gtest_filter=" + name), 0u) << name;
}

// One case of a Plugin suite, run in a harness process of its own.
class InOwnProcess : public testing::Test {
public:
    explicit InOwnProcess(std::string fullName) : fullName_(std::move(fullName)) {}
    void TestBody() override {
        EXPECT_EQ(RunChild("\"" + ExecutableName() + "\" --gtest_filter=" + fullName_), 0u)
            << fullName_ << " failed in its own process (its output is above)";
    }

private:
    std::string fullName_;
};

// Registers one child run per Plugin case and leaves the cases themselves out
// of this process.
void RunPluginCasesInOwnProcesses() {
    std::vector<std::string> names;
    std::string leftOut = "-";
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        const std::string suiteName = suite.name();
        if (suiteName.find("Plugin") == std::string::npos) continue;
        leftOut += (leftOut.size() > 1 ? ":" : "") + suiteName + ".*";
        for (int j = 0; j < suite.total_test_count(); ++j)
            names.push_back(suiteName + "." + suite.GetTestInfo(j)->name());
    }
    for (const std::string& fullName : names) {
        std::string shown = fullName;
        for (char& c : shown)
            if (c == '/' || c == '.') c = '_';
        testing::RegisterTest(
            "OwnProcess", shown.c_str(), nullptr, nullptr, __FILE__, __LINE__,
            [fullName]() -> testing::Test* { return new InOwnProcess(fullName); });
    }
    GTEST_FLAG_SET(filter, leftOut);
}

}  // namespace

int main(int argc, char** argv) {
    // Every line reaches the log even if the plug-in brings the process down.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SilenceDebugOutput();
    if (argc == 3 && std::strcmp(argv[1], RefusedGamePathMode) == 0)
        return RunWithRefusedGamePath(std::string(argv[2]) + "\\");
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(filter) == "*") RunPluginCasesInOwnProcesses();
    return RUN_ALL_TESTS();
}
