#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "apps/check/check_disk.h"
#include "apps/check/virtual_store.h"
#include "core/platform.h"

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

namespace {

int64_t Ticks(const FILETIME& time) {
    return int64_t((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> AttributesOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return data;
}

std::string Environment(const char* name) {
    char value[MAX_PATH + 1];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length == 0 || length >= sizeof value ? std::string() : std::string(value, length);
}

}  // namespace

std::optional<int64_t> CheckWriteTime(const std::string& path) {
    const auto data = AttributesOf(path);
    if (!data) return std::nullopt;
    return Ticks(data->ftLastWriteTime);
}

// Unpacking or copying a file gives it a new creation time and keeps its
// write time.
std::optional<int64_t> CheckPlacedTime(const std::string& path) {
    const auto data = AttributesOf(path);
    if (!data) return std::nullopt;
    return std::max(Ticks(data->ftLastWriteTime), Ticks(data->ftCreationTime));
}

// Folder permissions are asked the only reliable way: by creating a file
// that the system removes as soon as it is closed. A check that is itself
// redirected to the VirtualStore finds the folder writable, as the host does.
bool CheckMayWriteIn(const std::string& folder) {
    const std::string probe = folder + "\\jukelo-check-probe.tmp";
    const HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool CheckIsReadOnlyFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) ==
               FILE_ATTRIBUTE_READONLY;
}

// Windows redirects writes from Vista on, which is also when it began to
// set %LOCALAPPDATA%: on XP the variable is missing and nothing is redirected.
std::optional<std::string> CheckVirtualStoreOf(const std::string& folder) {
    std::vector<std::string> roots;
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)"})
        if (const std::string value = Environment(name); !value.empty()) roots.push_back(value);
    return VirtualStorePath(folder, roots, Environment("LOCALAPPDATA"), '\\');
}

namespace {

std::string Utf8Of(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string out(size_t(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

// The listing by wide names, each read in the code page by the plug-in's own
// conversion, so that the form compared is the one the plug-in's listing gave.
std::optional<std::string> CheckRealName(const std::string& folder, const std::string& name) {
    wchar_t pattern[MAX_PATH + 3];
    const int length = MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, pattern, MAX_PATH + 1);
    if (length <= 0) return std::nullopt;
    std::wcscat(pattern, L"\\*");
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> real;
    bool several = false;
    do {
        char ansi[MAX_PATH + 1];
        char shortName[14];
        PlatformWideToAnsi(reinterpret_cast<const uint16_t*>(found.cFileName), ansi, sizeof ansi);
        PlatformWideToAnsi(reinterpret_cast<const uint16_t*>(found.cAlternateFileName), shortName,
                           sizeof shortName);
        if (name != ansi && (shortName[0] == '\0' || lstrcmpiA(shortName, name.c_str()) != 0))
            continue;
        several = real.has_value();
        real = Utf8Of(found.cFileName);
    } while (!several && FindNextFileW(find, &found));
    FindClose(find);
    if (several) return std::nullopt;
    return real;
}
