// The folder watch of the OS seam on Linux: inotify on the folder and on each
// folder directly in it, read without waiting. Asking drains what the kernel
// queued in memory; it touches no disk.

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "backends/posix/posix_paths.h"
#include "core/platform.h"

struct PlatformWatchObject {
    int descriptor = -1;
};

namespace {

constexpr uint32_t FolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF |
                                  IN_MOVE_SELF;

}  // namespace

WatchHandle PlatformWatchFolder(const char* folder) {
    if (folder == nullptr || folder[0] == '\0') return nullptr;
    const std::string root = ResolveHostPath(folder);
    const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) return nullptr;
    if (::inotify_add_watch(descriptor, root.c_str(), FolderEvents | IN_ONLYDIR) < 0) {
        ::close(descriptor);
        return nullptr;
    }
    // The tracks lie directly in the folders of the watched one.
    if (DIR* dir = ::opendir(root.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            ::inotify_add_watch(descriptor, (root + "/" + name).c_str(), FolderEvents | IN_ONLYDIR);
        }
        ::closedir(dir);
    }
    return new PlatformWatchObject{descriptor};
}

bool PlatformWatchChanged(WatchHandle watch) {
    if (watch == nullptr) return false;
    alignas(inotify_event) char events[4096];
    bool changed = false;
    for (;;) {
        const ssize_t read = ::read(watch->descriptor, events, sizeof events);
        if (read > 0) {
            changed = true;
            continue;
        }
        if (read < 0 && errno == EINTR) continue;
        return changed;
    }
}

void PlatformWatchClose(WatchHandle watch) {
    if (watch == nullptr) return;
    ::close(watch->descriptor);
    delete watch;
}
