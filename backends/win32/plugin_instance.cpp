#include "backends/win32/plugin_instance.h"

#include <windows.h>

#include <cstdio>

namespace {

// A named object per process: a second copy of the plug-in is a second
// library with its own globals, so only a name the whole process shares can
// tell it that the first one is there. The process id in the name keeps
// processes apart; the object goes with the process.
HANDLE claim = nullptr;

}  // namespace

ProcessClaim ClaimProcess() {
    char name[64];
    std::snprintf(name, sizeof name, "Local\\jukelo-active-%lu",
                  static_cast<unsigned long>(GetCurrentProcessId()));
    HANDLE handle = CreateMutexA(nullptr, FALSE, name);
    if (handle == nullptr) return ProcessClaim::Failed;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        return ProcessClaim::TakenByAnotherCopy;
    }
    claim = handle;
    return ProcessClaim::Claimed;
}

void ReleaseProcessClaim() {
    if (claim == nullptr) return;
    CloseHandle(claim);
    claim = nullptr;
}

bool PinInMemory() {
    HMODULE self = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCSTR>(&PinInMemory), &self) != 0;
}
