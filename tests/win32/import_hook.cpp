/*
 * Diverts system calls in two ways. ReplaceImport swaps one slot in a module's import address
 * table, which affects only calls made through that slot; SilenceDebugOutput uses it on the
 * harness executable. TrapMessageBoxes writes jumps into user32 itself, so callers from any module
 * in the process are caught. Trapped boxes pass their text to one callback and return at once, so
 * no box waits for a user.
 */
#include "tests/win32/import_hook.h"

#include <cstdint>
#include <cstring>

bool ReplaceImport(HMODULE module, const char* library, const char* function, void* replacement) {
    if (module == nullptr) return false;
    const auto base = reinterpret_cast<uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return false;

    for (auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        // Library names are compared without regard to case, function names exactly.
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) continue;
        // The names stay in the lookup table; the loader filled the address table.
        const DWORD lookup =
            entry->OriginalFirstThunk != 0 ? entry->OriginalFirstThunk : entry->FirstThunk;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + lookup);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        // Both tables run in parallel, so the slot to change has the same index as the matching
        // name. Imports by ordinal carry no name and are passed over.
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD old = 0;
            // The slot may lie in a read-only page, so it is made writable for the one store and
            // its old protection is put back.
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                                &old))
                return false;
            slots->u1.Function = reinterpret_cast<uintptr_t>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return true;
        }
    }
    return false;
}

namespace {

// WINAPI callees remove their own arguments, so a replacement must take the same parameters as the
// function it replaces.
void WINAPI IgnoreDebugOutput(LPCSTR) {}

}  // namespace

void SilenceDebugOutput() {
    ReplaceImport(GetModuleHandleA(nullptr), "KERNEL32.dll", "OutputDebugStringA",
                  reinterpret_cast<void*>(&IgnoreDebugOutput));
}

namespace {

void (*messageBoxShown)(const std::string& text) = nullptr;

std::string Utf8(LPCWSTR text) {
    if (text == nullptr) return "";
    char out[2048] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the string even when
    // the text does not fit.
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}

int Shown(const std::string& text) {
    if (messageBoxShown != nullptr) messageBoxShown(text);
    // The answer is OK whatever buttons the box asked for.
    return IDOK;
}

int WINAPI TrappedMessageBoxA(HWND, LPCSTR text, LPCSTR, UINT) {
    return Shown(text != nullptr ? text : "");
}
int WINAPI TrappedMessageBoxW(HWND, LPCWSTR text, LPCWSTR, UINT) { return Shown(Utf8(text)); }
int WINAPI TrappedMessageBoxExA(HWND, LPCSTR text, LPCSTR, UINT, WORD) {
    return Shown(text != nullptr ? text : "");
}
int WINAPI TrappedMessageBoxExW(HWND, LPCWSTR text, LPCWSTR, UINT, WORD) {
    return Shown(Utf8(text));
}

// A jump at the function's first byte: whoever calls it lands in `to`,
// which has the same signature and returns to the caller itself.
bool JumpFrom(void* from, void* to) {
    DWORD old = 0;
    if (from == nullptr || !VirtualProtect(from, 5, PAGE_EXECUTE_READWRITE, &old)) return false;
    auto* at = static_cast<uint8_t*>(from);
    // Relative to the end of the 5-byte jump: from 0x1000 to 0x3000 it is 0x3000 - 0x1005 =
    // 0x1FFB. The overwritten bytes are not kept, so the trap cannot be taken out again.
    const auto displacement =
        int32_t(reinterpret_cast<uintptr_t>(to) - (reinterpret_cast<uintptr_t>(from) + 5));
    at[0] = 0xE9;
    std::memcpy(at + 1, &displacement, 4);
    VirtualProtect(from, 5, old, &old);
    FlushInstructionCache(GetCurrentProcess(), from, 5);
    return true;
}

}  // namespace

bool TrapMessageBoxes(void (*shown)(const std::string& text)) {
    // Set before the first jump is written, so a box caught right away already finds its callback.
    messageBoxShown = shown;
    HMODULE user32 = LoadLibraryA("user32.dll");
    if (user32 == nullptr) return false;
    const struct {
        const char* name;
        void* trap;
    } traps[] = {
        {"MessageBoxA", reinterpret_cast<void*>(&TrappedMessageBoxA)},
        {"MessageBoxW", reinterpret_cast<void*>(&TrappedMessageBoxW)},
        {"MessageBoxExA", reinterpret_cast<void*>(&TrappedMessageBoxExA)},
        {"MessageBoxExW", reinterpret_cast<void*>(&TrappedMessageBoxExW)},
    };
    bool all = true;
    // JumpFrom stands left of `&&` so that one failure does not skip the remaining traps. After
    // false, some of them may still be in place.
    for (const auto& trap : traps)
        all =
            JumpFrom(reinterpret_cast<void*>(GetProcAddress(user32, trap.name)), trap.trap) && all;
    return all;
}
