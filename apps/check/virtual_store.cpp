/*
 * Works out by text alone, without asking the disk, where a folder's redirected twin lies. LiesIn
 * tests the folder against each protected root, and only a match gets a path built under
 * localAppData.
 */
#include "apps/check/virtual_store.h"

#include <strings.h>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool LiesIn(const std::string& path, std::string root) {
    while (!root.empty() && IsSeparator(root.back())) root.pop_back();
    // A root made of separators alone is empty by now and would otherwise count as a prefix of
    // every path.
    if (root.empty() || path.size() < root.size()) return false;
    if (::strncasecmp(path.c_str(), root.c_str(), root.size()) != 0) return false;
    // The prefix must end at a separator: C:\Program Files2 does not lie in C:\Program Files.
    return path.size() == root.size() || IsSeparator(path[root.size()]);
}

}  // namespace

std::optional<std::string> VirtualStorePath(const std::string& folder,
                                            const std::vector<std::string>& protectedFolders,
                                            const std::string& localAppData, char separator) {
    if (localAppData.empty()) return std::nullopt;
    bool inProtected = false;
    for (const std::string& root : protectedFolders)
        inProtected = inProtected || LiesIn(folder, root);
    if (!inProtected) return std::nullopt;
    // The store repeats the path without its drive: C:\Program Files\Game is
    // kept as VirtualStore\Program Files\Game.
    std::string rest = folder.size() >= 2 && folder[1] == ':' ? folder.substr(2) : folder;
    // Covers a bare drive, "C:", whose rest is empty.
    if (rest.empty() || !IsSeparator(rest.front())) rest = separator + rest;
    std::string store = localAppData;
    while (!store.empty() && IsSeparator(store.back())) store.pop_back();
    return store + separator + "VirtualStore" + rest;
}
