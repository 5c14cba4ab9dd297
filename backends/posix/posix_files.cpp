// Files and attributes of the OS seam on Linux.

#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "backends/posix/posix_open.h"
#include "backends/posix/posix_open_record.h"
#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_read_only.h"
#include "core/platform.h"

namespace {

bool ReadOnly = false;
bool RecordOpens = false;
std::vector<std::string> OpenedFiles;
std::string HeldName;

// The paused file, and whether a thread waits at it; under the lock, as the
// library worker opens files beside the test's thread.
std::mutex PauseLock;
std::condition_variable PauseChanged;
std::string PausedName;
bool Paused = false;

// Whether `path` names the file `name` in any folder.
bool EndsInName(const char* path, const std::string& name) {
    if (name.empty() || path == nullptr) return false;
    const size_t length = std::strlen(path);
    return length >= name.size() && std::strcmp(path + length - name.size(), name.c_str()) == 0 &&
           (length == name.size() || path[length - name.size() - 1] == '\\' ||
            path[length - name.size() - 1] == '/');
}

// Whether `path` ends in the name of the file another program holds.
bool IsHeld(const char* path) { return EndsInName(path, HeldName); }

void WaitIfPaused(const char* path) {
    std::unique_lock<std::mutex> hold(PauseLock);
    if (!EndsInName(path, PausedName)) return;
    Paused = true;
    PauseChanged.notify_all();
    PauseChanged.wait(hold, [] { return PausedName.empty(); });
    Paused = false;
}

}  // namespace

void PosixSetReadOnly(bool readOnly) { ReadOnly = readOnly; }

void PosixRecordOpenedFiles(bool on) {
    RecordOpens = on;
    OpenedFiles.clear();
}

const std::vector<std::string>& PosixOpenedFiles() { return OpenedFiles; }

void PosixHoldFile(const std::string& name) { HeldName = name; }

void PosixPauseAtFile(const std::string& name) {
    std::lock_guard<std::mutex> hold(PauseLock);
    PausedName = name;
}

void PosixWaitForPause() {
    std::unique_lock<std::mutex> hold(PauseLock);
    PauseChanged.wait(hold, [] { return Paused; });
}

void PosixReleasePausedFile() {
    std::lock_guard<std::mutex> hold(PauseLock);
    PausedName.clear();
    PauseChanged.notify_all();
}

bool PosixIsReadOnly() { return ReadOnly; }

std::FILE* PlatformOpenFile(const char* path, const char* mode) {
    if (RecordOpens && path != nullptr) OpenedFiles.emplace_back(path);
    WaitIfPaused(path);
    if (IsHeld(path)) return nullptr;
    if (ReadOnly && mode != nullptr && std::strpbrk(mode, "wa+") != nullptr) return nullptr;
    // A file read by the path exactly as spelled is the one the case-blind
    // search would find, so only a miss pays for that search. Writing always
    // goes through it: a new file must not sit beside one that differs in case.
    if (path != nullptr && mode[0] == 'r') {
        std::string spelled = path;
        for (char& c : spelled)
            if (c == '\\') c = '/';
        if (std::FILE* file = PosixOpenRegularFile(spelled.c_str(), mode)) return file;
    }
    return PosixOpenRegularFile(ResolveHostPath(path).c_str(), mode);
}

uint32_t PlatformFileAttributes(const char* path) {
    struct stat info;
    if (::stat(ResolveHostPath(path).c_str(), &info) != 0) return InvalidFileAttributes;
    // FILE_ATTRIBUTE_NORMAL for a plain file, as Windows reports one without others.
    return S_ISDIR(info.st_mode) ? FileAttributeDirectory : 0x80;
}

// The path as spelled first, as for reading: only a miss pays for the
// case-blind search, so a frame that looks at an unchanged file makes one
// system call and allocates nothing.
bool PlatformGetFileStamp(const char* path, PlatformFileStamp* stamp) {
    if (path == nullptr || path[0] == '\0') return false;
    char spelled[1024];
    const size_t length = std::strlen(path);
    struct stat info;
    bool found = false;
    if (length < sizeof spelled) {
        for (size_t i = 0; i <= length; ++i) spelled[i] = path[i] == '\\' ? '/' : path[i];
        found = ::stat(spelled, &info) == 0;
    }
    if (!found && ::stat(ResolveHostPath(path).c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) return false;
    stamp->size = uint64_t(info.st_size);
    stamp->writeTime = uint64_t(info.st_mtim.tv_sec) * 1000000000u + uint64_t(info.st_mtim.tv_nsec);
    return true;
}

uint64_t PlatformFileTimeUnitsPerSecond() { return 1000000000u; }

bool PlatformDeleteFile(const char* path) {
    if (ReadOnly || path == nullptr) return false;
    return ::unlink(ResolveHostPath(path).c_str()) == 0;
}

// rename() replaces its target in one step, as MoveFileExA does.
bool PlatformReplaceFile(const char* from, const char* to) {
    if (ReadOnly || from == nullptr || to == nullptr) return false;
    return ::rename(ResolveHostPath(from).c_str(), ResolveHostPath(to).c_str()) == 0;
}
