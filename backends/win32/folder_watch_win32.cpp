// The watch on the stations folder, on Windows: a change notification.

#include <windows.h>

#include "core/platform.h"

// A change notification on the folder and everything under it; the handle is
// the watch itself.
WatchHandle PlatformWatchFolder(const char* folder) {
    constexpr DWORD Changes = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                              FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;
    HANDLE change = FindFirstChangeNotificationA(folder, TRUE, Changes);
    if (change == INVALID_HANDLE_VALUE || change == nullptr) return nullptr;
    return reinterpret_cast<WatchHandle>(change);
}

bool PlatformWatchChanged(WatchHandle watch) {
    if (watch == nullptr) return false;
    HANDLE change = reinterpret_cast<HANDLE>(watch);
    if (WaitForSingleObject(change, 0) != WAIT_OBJECT_0) return false;
    FindNextChangeNotification(change);  // ready for the next change
    return true;
}

void PlatformWatchClose(WatchHandle watch) {
    if (watch != nullptr) FindCloseChangeNotification(reinterpret_cast<HANDLE>(watch));
}
