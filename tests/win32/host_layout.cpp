#include "tests/win32/host_layout.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tests/win32/harness_log.h"
#include "tests/win32/host_facts.h"
#include "tests/win32/host_functions.h"

// The host's address range: zero-filled, in a section of its own that the
// link places at 0x401000 of an image based at 0x400000.
__attribute__((section(".hostimg"), aligned(4096))) uint8_t HostImage[host::RangeSize];

namespace {

uint32_t musicServiceCalls = 0;
uint8_t musicObject[64];
uint8_t digitalDriver[64];

// The host's own callees of the four events and of the two list calls.
void HostGraphicsInit() { Record("host GraphicsInit"); }
void HostFrameProcess() { Record("host FrameProcess"); }
void HostFrameDraw() { Record("host FrameDraw"); }
void HostGraphicsShutdown() { Record("host GraphicsShutdown"); }
void HostBuildList() { Record("host BuildList"); }
void HostFreeList() { Record("host FreeList"); }

struct CallSite {
    uint32_t site;
    void (*callee)();
};

const CallSite CallSites[] = {
    {host::GraphicsInitSite, HostGraphicsInit},
    {host::FrameProcessSite, HostFrameProcess},
    {host::FrameDrawSite, HostFrameDraw},
    {host::GraphicsShutdownSite, HostGraphicsShutdown},
    {host::TrackListBuildCall, HostBuildList},
    {host::TrackListFreeCall, HostFreeList},
};

// Bytes the routines hold around their call: push ebp; mov ebp, esp before,
// pop ebp; ret after.
constexpr uint8_t Prologue[] = {0x55, 0x89, 0xE5};
constexpr uint8_t Epilogue[] = {0x5D, 0xC3};

void WriteRelative(uint8_t opcode, uint32_t address, uintptr_t target) {
    uint8_t* at = HostAt(address);
    const auto displacement = uint32_t(target - (uintptr_t(at) + 5));
    at[0] = opcode;
    std::memcpy(at + 1, &displacement, 4);
}

void WriteRoutineAroundCall(uint32_t site, void (*callee)()) {
    std::memcpy(HostAt(site - sizeof Prologue), Prologue, sizeof Prologue);
    WriteRelative(0xE8, site, reinterpret_cast<uintptr_t>(callee));
    std::memcpy(HostAt(site + 5), Epilogue, sizeof Epilogue);
}

uintptr_t RoutineStart(uint32_t site) {
    return uintptr_t(HostAt(site - sizeof Prologue));
}

}  // namespace

uintptr_t HarnessLoadDelta() {
    return reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)) - host::ImageBase;
}

uint8_t* HostAt(uint32_t address) {
    return reinterpret_cast<uint8_t*>(uintptr_t(address) + HarnessLoadDelta());
}

bool OpenHostRange() {
    if (HostImage != HostAt(host::RangeStart)) return false;
    DWORD old = 0;
    return VirtualProtect(HostImage, sizeof HostImage, PAGE_EXECUTE_READWRITE, &old) != 0;
}

bool ProtectHostCode() {
    DWORD old = 0;
    return VirtualProtect(HostAt(host::RangeStart), host::CodeEnd - host::RangeStart,
                          PAGE_EXECUTE_READ, &old) != 0;
}

std::string HostCodeProtectionFaults() {
    std::string faults;
    const uint8_t* at = HostAt(host::RangeStart);
    const uint8_t* const end = HostAt(host::CodeEnd);
    while (at < end) {
        MEMORY_BASIC_INFORMATION info = {};
        if (VirtualQuery(at, &info, sizeof info) == 0) return faults + "VirtualQuery failed\n";
        if (info.Protect != PAGE_EXECUTE_READ) {
            char line[64];
            std::snprintf(line, sizeof line, "0x%lx: 0x%lx\n",
                          static_cast<unsigned long>(uintptr_t(at) - HarnessLoadDelta()),
                          static_cast<unsigned long>(info.Protect));
            faults += line;
        }
        at = static_cast<const uint8_t*>(info.BaseAddress) + info.RegionSize;
    }
    return faults;
}

void LayOutHost(uint32_t markerAddress) {
    std::memset(HostImage, 0, sizeof HostImage);
    if (markerAddress != 0) HostValue<uint32_t>(markerAddress) = host::ReleaseMarkerValue;

    for (const CallSite& call : CallSites) WriteRoutineAroundCall(call.site, call.callee);

    // xor eax, eax; ret: the check answers 0.
    const uint8_t check[] = {0x31, 0xC0, 0xC3};
    std::memcpy(HostAt(host::UserTrackCheck), check, sizeof check);

    // inc dword [musicServiceCalls]; ret: a method of the music object without
    // stack arguments that counts its calls.
    uint8_t service[] = {0xFF, 0x05, 0, 0, 0, 0, 0xC3};
    const auto counter = uint32_t(reinterpret_cast<uintptr_t>(&musicServiceCalls));
    std::memcpy(service + 2, &counter, 4);
    std::memcpy(HostAt(host::MusicService), service, sizeof service);
    musicServiceCalls = 0;

    for (const HostFunctionJump& jump : HostFunctionJumps())
        WriteRelative(0xE9, jump.address, jump.implementation);

    HostValue<int32_t>(host::ScreenWidth) = 640;
    HostValue<int32_t>(host::ScreenHeight) = 480;
    HostValue<void*>(host::DigitalDriver) = digitalDriver;
    FlushInstructionCache(GetCurrentProcess(), HostImage, sizeof HostImage);
}

void RunHostRoutine(uint32_t callSite) {
    reinterpret_cast<void (*)()>(RoutineStart(callSite))();
}

void RunListCall(uint32_t callSite) {
    RunHostRoutine(callSite);
}

int32_t RunUserTrackCheck() {
    return reinterpret_cast<int32_t (*)()>(HostAt(host::UserTrackCheck))();
}

void RunMusicService() {
    using Method = void(__attribute__((thiscall))*)(void*);
    reinterpret_cast<Method>(HostAt(host::MusicService))(musicObject);
}

uint32_t MusicServiceCalls() {
    return musicServiceCalls;
}

uintptr_t CallTarget(uint32_t callSite) {
    const uint8_t* at = HostAt(callSite);
    if (at[0] != 0xE8) return 0;
    int32_t displacement = 0;
    std::memcpy(&displacement, at + 1, 4);
    return uintptr_t(at) + 5 + uintptr_t(displacement);
}

uintptr_t OriginalCallee(uint32_t callSite) {
    for (const CallSite& call : CallSites)
        if (call.site == callSite) return reinterpret_cast<uintptr_t>(call.callee);
    return 0;
}

bool IsInsideModule(uintptr_t address, const char* moduleName) {
    const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleA(moduleName));
    if (base == 0) return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return address >= base && address < base + nt->OptionalHeader.SizeOfImage;
}
