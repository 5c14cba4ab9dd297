#include <windows.h>

#include "apps/check/check_disk.h"

const char CheckPathSeparator = '\\';

// On Windows the check calls only reading functions of the plug-in (the
// settings are read without the load that writes a missing file), and the
// plug-in's paths are the system's own.
void CheckDiskReadOnly(bool) {}

std::string CheckNativePath(const std::string& pluginPath) { return pluginPath; }

std::vector<CheckFolderEntry> CheckListFolder(const std::string& folder) {
    std::vector<CheckFolderEntry> entries;
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const bool folderEntry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Devices are not files a player puts into a game folder.
        if (!folderEntry && (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) continue;
        entries.push_back({name, folderEntry});
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return entries;
}

bool CheckIsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CheckIsPlainFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::string CheckFullPath(const std::string& path) {
    char full[MAX_PATH + 1];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) return path;
    return std::string(full, length);
}
