#include "tests/win32/host_layout.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tests/win32/harness_log.h"
#include "tests/win32/host_facts.h"
#include "tests/win32/host_functions.h"

// The host's address range: zero-filled, in a section of its own that the
// link places at 0x401000 of an image based at 0x400000. The section is
// marked as code in the image's headers, as the host's code section is: the
// plug-in searches the host's code sections for the calls of its music
// routine. (The directive comes first, so the section keeps these flags.)
asm(".section .hostimg,\"dwx\"\n\t.text");
__attribute__((section(".hostimg"), aligned(4096))) uint8_t HostImage[host::RangeSize];

namespace {

uint32_t musicServiceCalls = 0;
uint32_t musicServiceWrongObjectCalls = 0;
uint8_t musicObject[64];
uint8_t digitalDriver[64];

// The host's own callees of the four events and of the two list calls.
void HostGraphicsInit() { Record("host GraphicsInit"); }
void HostFrameProcess() { Record("host FrameProcess"); }
void HostFrameDraw() { Record("host FrameDraw"); }
void HostGraphicsShutdown() { Record("host GraphicsShutdown"); }
void HostBuildList() { Record("host BuildList"); }
void HostFreeList() { Record("host FreeList"); }

// Each call site calls the host's routine at its own address, which the
// harness makes a jump to the harness's routine; where the host's address is
// not known the site calls the harness's routine directly.
struct CallSite {
    uint32_t site;
    uint32_t hostCallee;  // 0: not known
    void (*callee)();
};

const CallSite CallSites[] = {
    {host::GraphicsInitSite, host::GraphicsInitCallee, HostGraphicsInit},
    {host::FrameProcessSite, host::FrameProcessCallee, HostFrameProcess},
    {host::FrameDrawSite, 0, HostFrameDraw},
    {host::GraphicsShutdownSite, host::GraphicsShutdownCallee, HostGraphicsShutdown},
    {host::TrackListBuildCall, host::TrackListBuilder, HostBuildList},
    {host::TrackListFreeCall, host::TrackListReleaser, HostFreeList},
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

void WriteRoutineAroundCall(const CallSite& call) {
    std::memcpy(HostAt(call.site - sizeof Prologue), Prologue, sizeof Prologue);
    const auto harnessCallee = reinterpret_cast<uintptr_t>(call.callee);
    if (call.hostCallee != 0) {
        WriteRelative(0xE9, call.hostCallee, harnessCallee);
        WriteRelative(0xE8, call.site, uintptr_t(HostAt(call.hostCallee)));
    } else {
        WriteRelative(0xE8, call.site, harnessCallee);
    }
    std::memcpy(HostAt(call.site + 5), Epilogue, sizeof Epilogue);
}

// mov ecx, imm32: the music object for the host's own call of its method.
constexpr uint8_t MoveToEcx = 0xB9;
constexpr uint32_t MusicCallRoutine = host::MusicServiceCall - 5;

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

    for (const CallSite& call : CallSites) WriteRoutineAroundCall(call);

    // xor eax, eax; ret: the check answers 0.
    const uint8_t check[] = {0x31, 0xC0, 0xC3};
    std::memcpy(HostAt(host::UserTrackCheck), check, sizeof check);

    // A method of the music object without stack arguments that counts its
    // calls, apart from calls on any other object:
    //   cmp ecx, musicObject; jne wrong; inc dword [musicServiceCalls]; ret
    //   wrong: inc dword [musicServiceWrongObjectCalls]; ret
    uint8_t service[] = {0x81, 0xF9, 0, 0,    0,    0,    0x75, 0x07, 0xFF, 0x05, 0,
                         0,    0,    0, 0xC3, 0xFF, 0x05, 0,    0,    0,    0,    0xC3};
    const auto object = uint32_t(reinterpret_cast<uintptr_t>(musicObject));
    const auto counter = uint32_t(reinterpret_cast<uintptr_t>(&musicServiceCalls));
    const auto wrong = uint32_t(reinterpret_cast<uintptr_t>(&musicServiceWrongObjectCalls));
    std::memcpy(service + 2, &object, 4);
    std::memcpy(service + 10, &counter, 4);
    std::memcpy(service + 17, &wrong, 4);
    std::memcpy(HostAt(host::MusicService), service, sizeof service);
    musicServiceCalls = 0;
    musicServiceWrongObjectCalls = 0;
    // The host's routine that calls it: mov ecx, music object; call; ret.
    HostAt(MusicCallRoutine)[0] = MoveToEcx;
    std::memcpy(HostAt(MusicCallRoutine + 1), &object, 4);
    WriteRelative(0xE8, host::MusicServiceCall, uintptr_t(HostAt(host::MusicService)));
    HostAt(host::MusicServiceCall + 5)[0] = 0xC3;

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
    reinterpret_cast<void (*)()>(HostAt(MusicCallRoutine))();
}

uint32_t MusicServiceCalls() {
    return musicServiceCalls;
}

uint32_t MusicServiceWrongObjectCalls() { return musicServiceWrongObjectCalls; }

std::vector<uint8_t> MusicServiceBytes() {
    return std::vector<uint8_t>(HostAt(host::MusicService),
                                HostAt(host::MusicService) + host::MusicServiceSize);
}

void SecondCallOfTheMusicRoutine() {
    WriteRelative(0xE8, host::SecondMusicServiceCall, uintptr_t(HostAt(host::MusicService)));
}

uintptr_t CallTarget(uint32_t callSite) {
    const uint8_t* at = HostAt(callSite);
    if (at[0] != 0xE8) return 0;
    int32_t displacement = 0;
    std::memcpy(&displacement, at + 1, 4);
    return uintptr_t(at) + 5 + uintptr_t(displacement);
}

uintptr_t OriginalCallee(uint32_t callSite) {
    for (const CallSite& call : CallSites) {
        if (call.site != callSite) continue;
        if (call.hostCallee != 0) return uintptr_t(HostAt(call.hostCallee));
        return reinterpret_cast<uintptr_t>(call.callee);
    }
    return 0;
}

void WriteCall(uint32_t callSite, uintptr_t target) {
    WriteRelative(0xE8, callSite, target);
}

void WriteJump(uint32_t address, uintptr_t target) {
    WriteRelative(0xE9, address, target);
}

bool IsInsideModule(uintptr_t address, const char* moduleName) {
    const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleA(moduleName));
    if (base == 0) return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return address >= base && address < base + nt->OptionalHeader.SizeOfImage;
}
