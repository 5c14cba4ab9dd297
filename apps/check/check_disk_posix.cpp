#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "apps/check/check_disk.h"
#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_read_only.h"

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
