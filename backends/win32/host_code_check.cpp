#include "backends/win32/host_code_check.h"

#include <cstdio>
#include <cstring>

#include "backends/win32/memory_query.h"
#include "core/host_addresses.h"

namespace {

constexpr uint8_t CallOpcode = 0xE8;

// The bytes at a place, for the reason text.
void DescribeBytes(const uint8_t* at, char* out, size_t size) {
    out[0] = '\0';
    size_t used = 0;
    for (int i = 0; i < 6 && used + 4 <= size; ++i)
        used += size_t(std::snprintf(out + used, size - used, i == 0 ? "%02X" : " %02X", at[i]));
}

// Whether a routine's first instruction already leaves it: a jump (near,
// short or indirect), a return, or the forms a patch uses to return a value
// or to reach other code (mov eax, imm32; ret and push imm32; ret).
bool JumpsOrReturns(const uint8_t* at) {
    switch (at[0]) {
    case 0xE9:  // jmp rel32
    case 0xEB:  // jmp rel8
    case 0xC3:  // ret
    case 0xC2:  // ret imm16
        return true;
    case 0xFF:  // jmp r/m32 is FF /4, jmp m16:32 is FF /5
        return ((at[1] >> 3) & 7) == 4 || ((at[1] >> 3) & 7) == 5;
    case 0xB8:  // mov eax, imm32
    case 0x68:  // push imm32
        return at[5] == 0xC3;
    default:
        return false;
    }
}

}  // namespace

void DescribeChangedPlace(const char* playerName, bool whileRunning, char* reason, size_t size) {
    std::snprintf(reason, size,
                  "another plug-in or program %s %s, where Jukelo hooks in%s: remove or update "
                  "that program, or let Jukelo load before it (loaders load .asi files in the "
                  "order of their names)",
                  whileRunning ? "changed" : "has already changed", playerName,
                  whileRunning ? " while the game ran; Jukelo stopped and gave back what it had "
                                 "changed"
                               : "; the game runs as without Jukelo");
}

uintptr_t CallTargetAt(uintptr_t site) {
    int32_t displacement = 0;
    std::memcpy(&displacement, reinterpret_cast<const void*>(site + 1), sizeof displacement);
    return site + 5 + uintptr_t(displacement);
}

namespace {

// Whether one place holds what the release holds there; otherwise false, with
// what it holds in `detail`.
bool PlaceAsReleased(const HostCodePlace& place, int32_t release, uintptr_t loadDelta,
                     char* detail, size_t size) {
    const HostCodeAt expected = HostCodeAddress(place.id, release);
    if (expected.address == 0) {
        std::snprintf(detail, size, "the plug-in does not know where %s is in host release %d",
                      place.name, int(release));
        return false;
    }
    const uintptr_t at = uintptr_t(expected.address) + loadDelta;
    if (!IsReadable(at, 6)) {
        std::snprintf(detail, size, "the host's code at 0x%06X (%s) cannot be read",
                      unsigned(expected.address), place.name);
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(at);
    char found[32];
    DescribeBytes(bytes, found, sizeof found);
    if (place.expect == HostCodeExpect::RoutineEntry) {
        if (!JumpsOrReturns(bytes)) return true;
        std::snprintf(detail, size, "%s at 0x%06X already jumps or returns (%s)", place.name,
                      unsigned(expected.address), found);
        return false;
    }
    if (bytes[0] != CallOpcode) {
        std::snprintf(detail, size, "%s at 0x%06X holds no call (%s)", place.name,
                      unsigned(expected.address), found);
        return false;
    }
    const uintptr_t target = CallTargetAt(at);
    if (place.expect == HostCodeExpect::CallToTarget && target != expected.target + loadDelta) {
        std::snprintf(detail, size, "%s at 0x%06X calls 0x%08lX instead of 0x%06X", place.name,
                      unsigned(expected.address), static_cast<unsigned long>(target - loadDelta),
                      unsigned(expected.target));
        return false;
    }
    if (place.expect == HostCodeExpect::CallToCode && !IsExecutable(target)) {
        std::snprintf(detail, size, "%s at 0x%06X calls 0x%08lX, which is not executable code",
                      place.name, unsigned(expected.address), static_cast<unsigned long>(target));
        return false;
    }
    return true;
}

}  // namespace

bool CheckHostCode(int32_t release, uintptr_t loadDelta, char* reason, char* detail, size_t size) {
    for (const HostCodePlace& place : HostCodePlaces) {
        if (PlaceAsReleased(place, release, loadDelta, detail, size)) continue;
        DescribeChangedPlace(place.playerName, false, reason, size);
        return false;
    }
    return true;
}
