/*
 * Sets up the host in this process, loads the sound library and the plug-in into it, and then
 * steps it frame by frame. Sound library calls go into the same log as everything else recorded,
 * so their order can be compared. The sound library must be loaded before the open stream is asked
 * for, since that reads the model through the shared pointer.
 */
#include "tests/win32/harness_session.h"

#include <gtest/gtest.h>

#include "tests/win32/game_folder.h"
#include "tests/win32/harness_log.h"
#include "tests/win32/host_facts.h"
#include "tests/win32/host_layout.h"

namespace {

HarnessSoundModel* sound = nullptr;
bool pluginLoaded = false;

void RecordFromSoundLibrary(const char* entry) {
    Record(entry);
}

}  // namespace

bool PrepareHost(uint32_t markerAddress, void (*change)()) {
    if (!OpenHostRange() || !MakeGameFolder()) return false;
    LayOutHost(markerAddress);
    // The change must come after the layout, which it alters, and before the flush and the
    // protection, so that the processor runs the altered code.
    if (change != nullptr) change();
    FlushInstructionCache(GetCurrentProcess(), HostAt(host::RangeStart), host::RangeSize);
    return ProtectHostCode();
}

HarnessSoundModel* LoadSoundLibrary() {
    HMODULE library = LoadLibraryA("mss32.dll");
    if (library == nullptr) return nullptr;
    auto modelOf = reinterpret_cast<HarnessSoundModelFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, HarnessSoundModelExport)));
    if (modelOf == nullptr) return nullptr;
    sound = modelOf();
    sound->record = RecordFromSoundLibrary;
    return sound;
}

HarnessSoundModel* Sound() {
    return sound;
}

HMODULE LoadPlugin(const std::string& path) {
    // The failure is reported but the load still goes ahead. Only this exact name is checked,
    // though a load under another path also counts as the first.
    if (pluginLoaded && path == "jukelo.asi")
        ADD_FAILURE() << "the plug-in was loaded before in this process; run each case alone "
                         "(--gtest_filter=<its name>)";
    pluginLoaded = true;
    return LoadLibraryA(path.c_str());
}

FrameLog RunFrame() {
    FrameLog frame;
    ClearHarnessLog();
    RunHostRoutine(host::FrameProcessSite);
    frame.process = HarnessLog();
    RunMusicService();
    // Cleared again so that entries made by the music service land in neither half of the frame.
    ClearHarnessLog();
    RunHostRoutine(host::FrameDrawSite);
    frame.draw = HarnessLog();
    return frame;
}

// Also returns true when the log has no start line, as there is then nothing to wait for. The log
// is read before the time is checked, so it is looked at once even with a limit of 0.
bool RunFramesUntilStationsRead(DWORD limitMs) {
    const std::wstring log = HarnessFolderW() + L"scripts\\jukelo.log";
    const DWORD start = GetTickCount();
    for (;;) {
        // This start's part of the log: from its last "the plug-in runs" on.
        const std::string text = ReadWholeFileW(log);
        const size_t runs = text.rfind("the plug-in runs");
        if (runs == std::string::npos || text.find(" from the cache, ", runs) != std::string::npos ||
            text.find("the plug-in stopped", runs) != std::string::npos)
            return true;
        // The unsigned difference stays right when the tick count wraps round to 0.
        if (GetTickCount() - start > limitMs) return false;
        RunFrame();
        Sleep(10);
    }
}

void RunGraphicsStartUp() {
    RunHostRoutine(host::GraphicsInitSite);
    RunFramesUntilStationsRead();
}

void SetKey(int key, bool down) {
    // The whole keyboard state is replaced, so every other key is up. The high bit, 0x80, marks a
    // key as down.
    BYTE keys[256] = {};
    if (down) keys[key] = 0x80;
    SetKeyboardState(keys);
}

FrameLog PressKey(int key) {
    SetKey(key, true);
    FrameLog pressed = RunFrame();
    SetKey(key, false);
    // A frame with the key up shows the release, so that the next press can be told from a held
    // key. Its log is not returned.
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

// Gives a stream only when exactly one is open; none or several give nullptr.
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
