#include "apps/check/check_files.h"

#include <strings.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           SameText(text.substr(text.size() - suffix.size()), suffix);
}

template <typename Keep>
std::vector<fs::path> ListFolder(const fs::path& folder, bool folders, Keep keep) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const bool isFolder = it->is_directory(error);
        if (isFolder != folders || (!folders && !it->is_regular_file(error))) continue;
        if (keep(it->path().filename().string())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool NameEndsWith(const std::string& name, const std::string& suffix) {
    return EndsWith(name, suffix);
}

std::vector<fs::path> FilesNamed(const fs::path& folder, const std::string& name) {
    return ListFolder(folder, false,
                      [&](const std::string& entry) { return SameText(entry, name); });
}

std::vector<fs::path> FilesEndingIn(const fs::path& folder, const std::string& suffix) {
    return ListFolder(folder, false,
                      [&](const std::string& entry) { return EndsWith(entry, suffix); });
}

std::optional<fs::path> SubfolderNamed(const fs::path& folder, const std::string& name) {
    const std::vector<fs::path> found =
        ListFolder(folder, true, [&](const std::string& entry) { return SameText(entry, name); });
    if (found.empty()) return std::nullopt;
    return found.front();
}
