// A folder change notification and a thread waiting on the main thread in
// one process, with no code of the plug-in's in it.
//
// What it does: a change notification on a new folder under the temporary
// folder, a file made and deleted there, a wait of up to ten seconds until
// the notification reports it; then a thread that waits on the main thread's
// handle, as GoogleTest's thread-local cleanup does when it is built
// thread-safe; the notification closed, the folder removed, and a return
// from main with 0 (2 when the notification reported nothing). It prints one
// line at the end of main, so a run that prints it and ends with another code
// died in the process's end.
//
// Its one argument says where the waiting thread comes in:
//   (none)                  after the wait on the notification, as above
//   thread-first            before the notification is made, as in a test
//                           program, where GoogleTest starts it at the first
//                           SCOPED_TRACE
//   no-thread               never
//   thread-first-no-watch   first, and an event nobody sets in place of the
//                           notification, waited on as long
//
// Built by the win32 preset (build/win32/watch_thread_exit.exe), run by hand:
//   tools/run-under-wine.sh build/win32/watch_thread_exit.exe [MODE]
//
// Observed on the build machine (x86-64, Debian 12's Wine, 32-bit code under
// qemu-i386 registered with binfmt_misc), December 2026:
//   (none)                  13 runs: each printed its line, the notification
//                           had seen the change, exit code 0.
//   no-thread               8 runs: the same, exit code 0.
//   thread-first            9 runs, none ended with 0. In each run that
//                           printed its line, the notification had seen no
//                           change in ten seconds. Exit codes: 139 four
//                           times (qemu's "uncaught target signal 11", in
//                           three of them after "*** stack smashing detected
//                           ***"; one of the four before the line was
//                           printed), 137 once ("Killed"), 1 once (after
//                           "wine client error:c0: write: Bad file
//                           descriptor"), 2 once; twice no line and no end
//                           within three and thirteen minutes, ended by hand.
//   thread-first-no-watch   6 runs: each printed its line, exit code 0.
//
// Later the same month, the portable test program with the plug-in's library
// worker (a thread that waits on nothing of the main thread's, started for
// each scan and ending after it) and the stations' change notification made
// before it: "wine client error: ... write: Bad file descriptor" and qemu's
// "uncaught target signal 11" at the first start-up with stations, in every
// run; with the notification left out, the same threads ran clean. The
// plug-in has used no change notification since.

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

DWORD WINAPI WaitOnMainThread(LPVOID parameter) {
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    CloseHandle(static_cast<HANDLE>(parameter));
    return 0;
}

void StartThreadWaitingOnMainThread() {
    HANDLE self = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, GetCurrentThreadId());
    DWORD id = 0;
    HANDLE waiter =
        self != nullptr ? CreateThread(nullptr, 0, WaitOnMainThread, self, 0, &id) : nullptr;
    if (waiter == nullptr) ExitProcess(14);
    CloseHandle(waiter);
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    const bool first = std::strncmp(mode, "thread-first", 12) == 0;
    const bool waitingThread = std::strcmp(mode, "no-thread") != 0;
    const bool watch = std::strcmp(mode, "thread-first-no-watch") != 0;
    if (*mode != '\0' && std::strcmp(mode, "thread-first") != 0 && waitingThread && watch) {
        std::fprintf(
            stderr,
            "usage: watch_thread_exit [thread-first | no-thread | thread-first-no-watch]\n");
        return 9;
    }
    if (first) StartThreadWaitingOnMainThread();

    char temp[MAX_PATH];
    if (GetTempPathA(sizeof temp, temp) == 0) return 10;
    char folder[MAX_PATH + 48];
    // Wine gives process numbers again: the tick count keeps the name new.
    std::snprintf(folder, sizeof folder, "%swatch-exit-%lu-%lu", temp, GetCurrentProcessId(),
                  GetTickCount());
    if (!CreateDirectoryA(folder, nullptr)) return 11;

    // Without the watch, an event nobody sets stands in its place, waited on
    // as long.
    HANDLE change =
        watch ? FindFirstChangeNotificationA(
                    folder, TRUE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE)
              : CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (change == INVALID_HANDLE_VALUE || change == nullptr) return 12;

    char file[MAX_PATH + 64];
    std::snprintf(file, sizeof file, "%s\\a.txt", folder);
    HANDLE made = CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (made == INVALID_HANDLE_VALUE) return 13;
    DWORD written = 0;
    WriteFile(made, "x", 1, &written, nullptr);
    CloseHandle(made);
    DeleteFileA(file);
    const DWORD seen = WaitForSingleObject(change, 10000);

    if (waitingThread && !first) StartThreadWaitingOnMainThread();

    if (watch)
        FindCloseChangeNotification(change);
    else
        CloseHandle(change);
    RemoveDirectoryA(folder);
    std::printf("end of main: %s, %s\n",
                !watch                  ? "no notification"
                : seen == WAIT_OBJECT_0 ? "the notification saw the change"
                                        : "the notification saw no change",
                !waitingThread ? "no other thread"
                : first        ? "a thread waits on the main thread since the start"
                               : "a thread waits on the main thread");
    std::fflush(stdout);
    return seen == WAIT_OBJECT_0 || !watch ? 0 : 2;
}
