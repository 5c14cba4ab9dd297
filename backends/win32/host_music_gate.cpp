// The host's call of its music routine on the real host: the search of the
// host's code for the routine's calls, and the gate that call reaches once the
// plug-in has pointed it there.

#include <windows.h>

#include "backends/win32/host_code_changes.h"
#include "backends/win32/host_code_check.h"
#include "backends/win32/host_code_writes.h"
#include "backends/win32/host_memory.h"
#include "backends/win32/memory_query.h"
#include "core/host_addresses.h"
#include "core/host_game.h"

// The gate's two words, by fixed assembler names so that the gate below can
// reach them. Written only by the game's thread, which is also the one the
// host calls the gate from.
extern "C" {
__attribute__((used)) volatile uint8_t musicSilenced asm("jukelo_music_silenced") = 0;
__attribute__((used)) volatile uintptr_t musicRoutine asm("jukelo_music_routine") = 0;
void MusicGate() asm("jukelo_music_gate");
}

// The host calls its music routine as a method of its music object (the
// object in ECX, no arguments on the stack). The gate touches neither ECX nor
// the stack: unless the host's music is silenced it jumps to the routine,
// which returns to the host's call itself; silenced, it returns at once, as
// the routine's own early return would.
asm(R"(
    .text
    .p2align 4
jukelo_music_gate:
    cmpb $0, jukelo_music_silenced
    jne 1f
    jmp *jukelo_music_routine
1:
    ret
)");

namespace {

// Every call (E8) or near jump (E9, a call made last) in [begin, end) whose
// displacement reaches `target`; the first one other than `known` in `other`.
// A byte pattern that is no instruction can only add a call, which keeps
// the first-byte way: the safe side.
void CountCallsIn(uintptr_t begin, uintptr_t end, uintptr_t target, uintptr_t known,
                  HostMusicCalls& calls, uintptr_t& other) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(begin);
    const size_t size = end - begin;
    for (size_t i = 0; i + 5 <= size; ++i) {
        if (bytes[i] != 0xE8 && bytes[i] != 0xE9) continue;
        const uintptr_t site = begin + i;
        if (CallTargetAt(site) != target) continue;
        ++calls.count;
        if (site != known && other == 0) other = site;
    }
}

}  // namespace

// The host's code sections come from the headers of the host's own image in
// memory; every section marked as code or executable is searched whole.
HostMusicCalls FindHostMusicCalls() {
    HostMusicCalls calls = {};
    const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr));
    if (!IsReadable(base, sizeof(IMAGE_DOS_HEADER))) return calls;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return calls;
    const uintptr_t ntAt = base + uintptr_t(dos->e_lfanew);
    if (!IsReadable(ntAt, sizeof(IMAGE_NT_HEADERS32))) return calls;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(ntAt);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return calls;
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt);
    const WORD count = nt->FileHeader.NumberOfSections;
    if (!IsReadable(uintptr_t(sections), sizeof(IMAGE_SECTION_HEADER) * count)) return calls;

    const uintptr_t target = uintptr_t(HostAddress(HostRole::MusicService)) + HostLoadDelta();
    const uintptr_t known =
        uintptr_t(
            HostCodeAddress(HostCodePlaceId::MusicServiceCall, SupportedHostRelease).address) +
        HostLoadDelta();
    uintptr_t other = 0;
    constexpr DWORD Code = IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE;
    for (WORD s = 0; s < count; ++s) {
        const IMAGE_SECTION_HEADER& section = sections[s];
        if ((section.Characteristics & Code) == 0) continue;
        const DWORD size =
            section.Misc.VirtualSize != 0 ? section.Misc.VirtualSize : section.SizeOfRawData;
        const uintptr_t begin = base + section.VirtualAddress;
        // A section the search cannot read whole might hide a call.
        if (!IsReadable(begin, size)) return calls;
        CountCallsIn(begin, begin + size, target, known, calls, other);
    }
    calls.searched = true;
    calls.otherSite = other != 0 ? uint32_t(other - HostLoadDelta()) : 0;
    return calls;
}

bool GateHostMusicCall(uint32_t site) {
    const uintptr_t at = uintptr_t(site) + HostLoadDelta();
    const auto gate = reinterpret_cast<uintptr_t>(&MusicGate);
    // The routine the call reaches while it is still the host's (the kit's
    // checks hold it to the release's target); set before the call can reach
    // the gate.
    if (CallTargetAt(at) != gate) musicRoutine = CallTargetAt(at);
    if (!RedirectCall(site, gate)) return false;
    // The routine's own bytes are left to whoever wants them from now on.
    StopWatchingHostCode(uintptr_t(HostAddress(HostRole::MusicService)) + HostLoadDelta());
    return true;
}

void SetHostMusicSilenced(bool silenced) { musicSilenced = silenced ? 1 : 0; }
bool HostMusicSilenced() { return musicSilenced != 0; }
