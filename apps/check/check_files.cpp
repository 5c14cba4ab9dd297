/*
 * Reads whole files, takes paths apart and lists folders for the check on top of the per-system
 * disk functions. The listings share one path: the disk's entries are filtered by kind and name,
 * sorted, then joined to the folder. Name tests ignore letter case, even on a disk that tells
 * cases apart.
 */
#include "apps/check/check_files.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "apps/check/check_disk.h"

namespace {

// The sizes must match first: comparing only the length of a would let ".ex" equal ".exe".
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test guards the unsigned subtraction below, which would wrap for a text shorter
    // than the suffix. An empty suffix fits every text.
    return text.size() >= suffix.size() &&
           SameText(text.substr(text.size() - suffix.size()), suffix);
}

size_t LastSeparator(const std::string& path) {
    // Windows takes either separator; a Linux name may hold a backslash.
    return CheckPathSeparator == '\\' ? path.find_last_of("\\/") : path.find_last_of('/');
}

template <typename Keep>
std::vector<std::string> ListFolder(const std::string& folder, bool folders, Keep keep) {
    std::vector<std::string> names;
    for (const CheckFolderEntry& entry : CheckListFolder(folder))
        if (entry.folder == folders && keep(entry.name)) names.push_back(entry.name);
    // The disk lists in no set order; sorting by byte value keeps results repeatable and puts
    // "B.exe" before "a.exe".
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(JoinPath(folder, name));
    return paths;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& file) {
    if (!CheckIsPlainFile(file)) return std::nullopt;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t block[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    // fread returns 0 at the end and on an error alike, so the error flag is asked before closing,
    // and a partial read gives none. An empty file gives an empty vector instead.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return bytes;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // Joining a separator to an empty folder would turn a relative name into a path from the root.
    if (folder.empty()) return name;
    const char last = folder.back();
    if (last == '/' || last == CheckPathSeparator) return folder + name;
    return folder + CheckPathSeparator + name;
}

std::string FileNameOf(const std::string& path) {
    const size_t separator = LastSeparator(path);
    // A path ending in a separator gives an empty name.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string ParentOf(const std::string& path) {
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

bool NameEndsWith(const std::string& name, const std::string& suffix) {
    return EndsWith(name, suffix);
}

std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& suffix) {
    return ListFolder(folder, false,
                      [&](const std::string& entry) { return EndsWith(entry, suffix); });
}

std::vector<std::string> SubfoldersOf(const std::string& folder) {
    return ListFolder(folder, true, [](const std::string&) { return true; });
}

std::optional<std::string> SubfolderNamed(const std::string& folder, const std::string& name) {
    const std::vector<std::string> found =
        ListFolder(folder, true, [&](const std::string& entry) { return SameText(entry, name); });
    if (found.empty()) return std::nullopt;
    // Where "Scripts" and "scripts" both exist, the sorting makes "Scripts" the answer.
    return found.front();
}
