// The plug-in's own thread on Windows: CreateThread, which every Windows
// since XP has.

#include <windows.h>

#include <cstdlib>

#include "core/platform.h"

namespace {

struct ThreadStart {
    void (*run)(void*);
    void* context;
    // The module the thread's code lies in, held loaded by the thread: a
    // host that unloads the plug-in while the thread runs only drops its
    // own hold, and the thread gives back the last one as it ends.
    HMODULE module;
};

DWORD WINAPI RunThread(void* parameter) {
    const ThreadStart start = *static_cast<ThreadStart*>(parameter);
    std::free(parameter);
    start.run(start.context);
    if (start.module != nullptr) FreeLibraryAndExitThread(start.module, 0);
    return 0;
}

// The plug-in's module with one more hold on it; none in a program, whose
// module is never unloaded.
HMODULE HoldOwnModule() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<const char*>(&RunThread), &module))
        return nullptr;
    if (module == GetModuleHandleA(nullptr)) {
        FreeLibrary(module);
        return nullptr;
    }
    return module;
}

}  // namespace

ThreadHandle PlatformStartThread(void (*run)(void*), void* context) {
    auto* start = static_cast<ThreadStart*>(std::malloc(sizeof(ThreadStart)));
    if (start == nullptr) return nullptr;
    *start = ThreadStart{run, context, HoldOwnModule()};
    HANDLE thread = CreateThread(nullptr, 0, RunThread, start, 0, nullptr);
    if (thread == nullptr) {
        if (start->module != nullptr) FreeLibrary(start->module);
        std::free(start);
        return nullptr;
    }
    return reinterpret_cast<ThreadHandle>(thread);
}

bool PlatformThreadEnded(ThreadHandle thread, uint32_t waitMs) {
    if (thread == nullptr) return true;
    HANDLE handle = reinterpret_cast<HANDLE>(thread);
    const DWORD wait = waitMs == PlatformWaitForever ? INFINITE : DWORD(waitMs);
    if (WaitForSingleObject(handle, wait) != WAIT_OBJECT_0) return false;
    CloseHandle(handle);
    return true;
}

void PlatformLeaveThread(ThreadHandle thread) {
    if (thread != nullptr) CloseHandle(reinterpret_cast<HANDLE>(thread));
}
