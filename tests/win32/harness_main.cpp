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

void FailOnMessageBox(const std::string& text) {
    ADD_FAILURE() << "a message box was shown: \"" << text << "\"";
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

// Whether the report a child wrote before it ended says its one case ran and
// passed: a child can pass its case and still die on the way out.
bool ReportSaysPassed(const std::string& reportPath) {
    const std::string report = ReadWholeFile(reportPath);
    return report.find("<testsuites tests=\"1\" failures=\"0\"") != std::string::npos &&
           report.find("<failure") == std::string::npos &&
           report.find("<skipped") == std::string::npos;
}

// One case of a Plugin suite, run in a harness process of its own. A case
// that failed is reported as failed; a case that passed and whose process
// then died is reported as a crash after the test, with its exit code, so
// that the search starts at the process's end and not in the case.
class InOwnProcess : public testing::Test {
public:
    explicit InOwnProcess(std::string fullName) : fullName_(std::move(fullName)) {}
    void TestBody() override {
        std::string reportName = fullName_;
        for (char& c : reportName)
            if (c == '/' || c == '.') c = '_';
        const std::string report = HarnessFolder() + "own-process-" + reportName + ".xml";
        DeleteFileA(report.c_str());
        const DWORD code = RunChild("\"" + ExecutableName() + "\" --gtest_filter=" + fullName_ +
                                    " --gtest_output=xml:\"" + report + "\"");
        const bool passed = ReportSaysPassed(report);
        DeleteFileA(report.c_str());
        if (code == 0) return;
        if (!passed) {
            ADD_FAILURE() << fullName_ << " failed in its own process with exit code 0x" << std::hex
                          << code << " (its output is above)";
            return;
        }
        ADD_FAILURE() << fullName_
                      << " passed, then its process crashed after the test with "
                         "exit code 0x"
                      << std::hex << code;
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
    // Any message box fails the case that showed it, the plug-in's at load
    // included.
    if (!TrapMessageBoxes(FailOnMessageBox)) {
        std::printf("the message box functions of user32 cannot be trapped\n");
        return 2;
    }
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(filter) == "*") RunPluginCasesInOwnProcesses();
    return RUN_ALL_TESTS();
}
