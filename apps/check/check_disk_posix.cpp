#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "apps/check/check_disk.h"
#include "apps/check/virtual_store.h"
#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_read_only.h"
#include "backends/posix/posix_short_names.h"
#include "backends/posix/posix_text.h"
#include "backends/posix/utf8_text.h"

const char CheckPathSeparator = '/';

void CheckDiskReadOnly(bool readOnly) { PosixSetReadOnly(readOnly); }

std::string CheckNativePath(const std::string& pluginPath) {
    return ResolveHostPath(pluginPath.c_str());
}

namespace {

// The type of what `path` leads to (a link followed, as Windows shows links);
// 0 when there is nothing.
mode_t TypeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

}  // namespace

std::vector<CheckFolderEntry> CheckListFolder(const std::string& folder) {
    std::vector<CheckFolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const mode_t type = TypeOf(folder + "/" + name);
        if (type == S_IFDIR || type == S_IFREG) entries.push_back({name, type == S_IFDIR});
    }
    ::closedir(dir);
    return entries;
}

bool CheckIsFolder(const std::string& path) { return TypeOf(path) == S_IFDIR; }

bool CheckIsPlainFile(const std::string& path) { return TypeOf(path) == S_IFREG; }

std::string CheckFullPath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) return path;
    return std::string(here) + "/" + path;
}

namespace {

int64_t Ticks(const timespec& time) { return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; }

}  // namespace

std::optional<int64_t> CheckWriteTime(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Ticks(info.st_mtim);
}

// The status change time stands for Windows' creation time: copying,
// unpacking or renaming a file sets it.
std::optional<int64_t> CheckPlacedTime(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return std::max(Ticks(info.st_mtim), Ticks(info.st_ctim));
}

// A folder nobody has the write permission on counts as closed even for the
// superuser, whom permissions do not stop: players do not run as that.
bool CheckMayWriteIn(const std::string& folder) {
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return (info.st_mode & 0222) != 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool CheckIsReadOnlyFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
}

// Windows' own environment names the protected folders and the user's local
// application data; here the same variables, when set, stand in for them.
std::optional<std::string> CheckVirtualStoreOf(const std::string& folder) {
    std::vector<std::string> roots;
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)"})
        if (const char* value = std::getenv(name)) roots.push_back(value);
    const char* localAppData = std::getenv("LOCALAPPDATA");
    return VirtualStorePath(folder, roots, localAppData ? localAppData : "", '/');
}

namespace {

bool SameLettersAsideCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCp1252(uint8_t(a[i])) != FoldCp1252(uint8_t(b[i]))) return false;
    return true;
}

bool IsUtf8(const std::string& name) {
    for (size_t at = 0, length = 0; at < name.size(); at += length)
        if (NextUtf8(name, at, &length) == InvalidUtf8) return false;
    return true;
}

}  // namespace

std::optional<std::string> CheckRealName(const std::string& folder, const std::string& name) {
    const std::string disk = ResolveHostPath(folder.c_str());
    const std::map<std::string, std::string> shortNames = ShortNamesIn(disk);
    std::optional<std::string> found;
    for (const CheckFolderEntry& entry : CheckListFolder(disk)) {
        const auto shortName = shortNames.find(entry.name);
        if (DiskNameToAnsi(entry.name) != name &&
            (shortName == shortNames.end() || !SameLettersAsideCase(shortName->second, name)))
            continue;
        if (found) return std::nullopt;
        // A name saved in the code page is no UTF-8: it reads as it was meant.
        found = IsUtf8(entry.name) ? entry.name : AnsiToDiskName(entry.name);
    }
    return found;
}
