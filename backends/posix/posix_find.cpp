// Directory enumeration of the OS seam on Linux, with the answers Windows
// gives: a pattern "folder\name" whose last part may hold * and ?, names in
// Windows-1252 matched without regard to letter case, "." and ".." reported,
// the directory bit set for folders, and nothing found being a failure to open.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_short_names.h"
#include "backends/posix/posix_text.h"
#include "core/platform.h"

struct PlatformFindObject {
    std::vector<PlatformFindData> entries;
    size_t next = 0;
};

namespace {

constexpr uint32_t FileAttributeHidden = 0x02;
constexpr uint32_t FileAttributeNormal = 0x80;

// A character's upper-case form as a UTF-16 unit: what Windows compares and
// orders names by.
uint16_t Fold(char c) { return Cp1252ToUnicode(FoldCp1252(uint8_t(c))); }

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

enum class EntryKind { File, Folder, Other };

// A link counts as what it points at, as a Windows junction would; a link
// that leads nowhere (or in a loop) is a file that will not open. Pipes,
// sockets and devices have no counterpart in a Windows folder and are left
// out: opening a pipe to read it would wait for a writer for ever. A file's
// size and last write time come with it, as a Windows listing gives them.
EntryKind KindOf(DIR* dir, const dirent& entry, PlatformFindData* found) {
    if (entry.d_type == DT_DIR) return EntryKind::Folder;
    if (entry.d_type != DT_REG && entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return EntryKind::Other;
    struct stat info;
    if (::fstatat(::dirfd(dir), entry.d_name, &info, 0) != 0) return EntryKind::File;
    if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
    if (!S_ISREG(info.st_mode)) return EntryKind::Other;
    found->size = uint64_t(info.st_size);
    found->writeTime = uint64_t(info.st_mtim.tv_sec) * 1000000000u + uint64_t(info.st_mtim.tv_nsec);
    return EntryKind::File;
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
    // The folder is everything before the last separator, the name pattern
    // everything after it.
    const char* namePattern = pattern;
    for (const char* p = pattern; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/') namePattern = p + 1;
    if (*namePattern == '\0') return nullptr;
    std::string hostFolder;
    if (namePattern == pattern)
        hostFolder.assign(".");
    else if (namePattern == pattern + 1)
        hostFolder.assign("/");
    else
        hostFolder.assign(pattern, size_t(namePattern - 1 - pattern));
    std::string folder = ResolveHostPath(hostFolder.c_str());
    if (folder.empty()) folder.assign(".");

    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return nullptr;
    auto* find = new PlatformFindObject;
    // The folder's short names, as Windows hands them out with each entry:
    // made once per listing, at its first entry.
    std::optional<std::map<std::string, std::string>> shortNames;
    while (dirent* entry = ::readdir(dir)) {
        bool exact = true;
        const std::string name = DiskNameToAnsi(entry->d_name, &exact);
        if (name.size() >= sizeof data->name) continue;
        if (!WildcardMatch(namePattern, name.c_str())) continue;
        PlatformFindData found = {};
        const EntryKind kind = KindOf(dir, *entry, &found);
        if (kind == EntryKind::Other) continue;
        found.attributes = AttributesOf(kind == EntryKind::Folder, name.c_str());
        std::memcpy(found.name, name.c_str(), name.size() + 1);
        found.nameExact = exact;
        if (!shortNames) shortNames = ShortNamesIn(folder);
        if (const auto made = shortNames->find(entry->d_name); made != shortNames->end())
            std::snprintf(found.shortName, sizeof found.shortName, "%s", made->second.c_str());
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

void PlatformFindClose(FindHandle find) { delete find; }
