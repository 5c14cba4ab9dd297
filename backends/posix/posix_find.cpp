// Directory enumeration of the OS seam on Linux, with the answers Windows
// gives: a pattern "folder\name" whose last part may hold * and ?, names
// matched without regard to letter case, "." and ".." reported, the directory
// bit set for folders, and nothing found being a failure to open.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "backends/posix/posix_paths.h"
#include "core/platform.h"

struct PlatformFindObject {
    std::vector<PlatformFindData> entries;
    size_t next = 0;
};

namespace {

constexpr uint32_t FileAttributeHidden = 0x02;
constexpr uint32_t FileAttributeNormal = 0x80;

int Fold(char c) {
    return std::toupper(static_cast<unsigned char>(c));
}

// Windows wildcard match of a whole name: * any run of characters, ? one.
bool WildcardMatch(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && Fold(*pattern) == Fold(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

// NTFS hands out a folder's names in the order of their upper-cased form; the
// same order here keeps stations and tracks in the order a Windows player sees.
// "." and ".." come first, as on Windows.
bool NtfsOrder(const PlatformFindData& a, const PlatformFindData& b) {
    const bool aDots = std::strcmp(a.name, ".") == 0 || std::strcmp(a.name, "..") == 0;
    const bool bDots = std::strcmp(b.name, ".") == 0 || std::strcmp(b.name, "..") == 0;
    if (aDots != bDots) return aDots;
    for (size_t i = 0;; ++i) {
        const int ca = Fold(a.name[i]);
        const int cb = Fold(b.name[i]);
        if (ca != cb) return ca < cb;
        if (ca == 0) return std::strcmp(a.name, b.name) < 0;
    }
}

bool IsDirectory(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat info;
    const std::string full = folder + "/" + entry.d_name;
    return ::stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

uint32_t AttributesOf(bool directory, const char* name) {
    uint32_t attributes = directory ? FileAttributeDirectory : 0;
    // A dot name is what Linux calls hidden.
    if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
        attributes |= FileAttributeHidden;
    return attributes == 0 ? FileAttributeNormal : attributes;
}

}  // namespace

FindHandle PlatformFindFirst(const char* pattern, PlatformFindData* data) {
    if (pattern == nullptr || data == nullptr) return nullptr;
    size_t split = std::string::npos;  // position of the last separator
    for (size_t i = 0; pattern[i] != '\0'; ++i)
        if (pattern[i] == '\\' || pattern[i] == '/') split = i;
    const std::string whole = pattern;
    const std::string namePattern = split == std::string::npos ? whole : whole.substr(split + 1);
    if (namePattern.empty()) return nullptr;
    const std::string hostFolder =
        split == std::string::npos ? "." : (split == 0 ? "/" : whole.substr(0, split));
    std::string folder = ResolveHostPath(hostFolder.c_str());
    if (folder.empty()) folder = ".";

    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return nullptr;
    auto* find = new PlatformFindObject;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strlen(entry->d_name) >= sizeof data->name) continue;
        if (!WildcardMatch(namePattern.c_str(), entry->d_name)) continue;
        PlatformFindData found = {};
        found.attributes = AttributesOf(IsDirectory(folder, *entry), entry->d_name);
        std::strcpy(found.name, entry->d_name);
        find->entries.push_back(found);
    }
    ::closedir(dir);
    if (find->entries.empty()) {
        delete find;
        return nullptr;
    }
    std::sort(find->entries.begin(), find->entries.end(), NtfsOrder);
    *data = find->entries[0];
    find->next = 1;
    return find;
}

bool PlatformFindNext(FindHandle find, PlatformFindData* data) {
    if (find == nullptr || find->next >= find->entries.size()) return false;
    *data = find->entries[find->next++];
    return true;
}

void PlatformFindClose(FindHandle find) {
    delete find;
}
