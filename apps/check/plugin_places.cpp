#include "apps/check/plugin_places.h"

#include <strings.h>

#include <algorithm>
#include <system_error>
#include <tuple>

#include "apps/check/check_files.h"
#include "formats/pe_image.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PluginFileName = "jukelo.asi";
constexpr int StraySearchDepth = 3;

bool SameName(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// The UTF-16LE bytes of an ASCII text, without its terminator.
std::string Utf16Bytes(const std::string& text) {
    std::string bytes;
    for (char c : text) bytes += {c, '\0'};
    return bytes;
}

// The ASCII text of the UTF-16LE string at `at`, up to its terminator.
std::string AsciiAt(const std::string& bytes, size_t at) {
    std::string text;
    for (; at + 1 < bytes.size() && (bytes[at] != 0 || bytes[at + 1] != 0); at += 2)
        text += bytes[at + 1] == 0 ? bytes[at] : '?';
    return text;
}

bool IsPluginCopy(const fs::path& file) {
    if (SameName(file.filename().string(), PluginFileName)) return true;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file);
    return bytes && IsPluginFile(*bytes);
}

std::string Shown(const fs::path& gameDir, const fs::path& folder) {
    std::error_code error;
    std::string relative = fs::relative(folder, gameDir, error).string();
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return relative + "\\";
}

void CollectStrays(const fs::path& gameDir, const fs::path& folder, int depth,
                   std::vector<std::string>& found) {
    if (depth > StraySearchDepth) return;
    std::error_code error;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error)) folders.push_back(it->path());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& sub : folders) {
        // scripts\ itself is searched by the loader; below it nothing is.
        const bool searched = depth == 1 && SameName(sub.filename().string(), "scripts");
        if (!searched)
            for (const fs::path& file : FilesEndingIn(sub, ".asi"))
                if (IsPluginCopy(file))
                    found.push_back(file.filename().string() + " is in " + Shown(gameDir, sub));
        CollectStrays(gameDir, sub, depth + 1, found);
    }
}

}  // namespace

bool IsPluginFile(std::span<const uint8_t> file) {
    PeImage image;
    std::string why;
    if (!ReadPeImage(file, image, why)) return false;
    for (const PeSection& section : image.sections) {
        if (section.name != ".rsrc" || section.rawOffset >= file.size()) continue;
        const size_t size = std::min<size_t>(section.rawSize, file.size() - section.rawOffset);
        const std::string bytes(reinterpret_cast<const char*>(file.data()) + section.rawOffset,
                                size);
        // A version resource's string: its name, NUL, padding to four bytes,
        // then its value.
        const std::string key = Utf16Bytes("OriginalFilename");
        for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 2)) {
            size_t value = at + key.size();
            while (value + 1 < bytes.size() && bytes[value] == 0 && bytes[value + 1] == 0)
                value += 2;
            if (SameName(AsciiAt(bytes, value), PluginFileName)) return true;
        }
    }
    return false;
}

std::vector<PluginCopy> FindPluginCopies(const fs::path& gameDir) {
    std::vector<PluginCopy> copies;
    const std::optional<fs::path> scripts = SubfolderNamed(gameDir, "scripts");
    for (const auto& [folder, shown, inGame] :
         {std::tuple{std::optional<fs::path>(gameDir), "the game folder", true},
          std::tuple{scripts, "scripts\\", false}}) {
        if (!folder) continue;
        for (const fs::path& file : FilesEndingIn(*folder, ".asi")) {
            if (!IsPluginCopy(file)) continue;
            const std::string name = file.filename().string();
            copies.push_back({file, name + " in " + shown, SameName(name, PluginFileName), inGame});
        }
    }
    return copies;
}

std::optional<std::string> NestedPackageFolder(const fs::path& gameDir) {
    std::error_code error;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(gameDir, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error)) folders.push_back(it->path());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        if (FindPluginCopies(folder).empty()) continue;
        if (SubfolderNamed(folder, "models") || SubfolderNamed(folder, "mp3_stations"))
            return folder.filename().string();
    }
    return std::nullopt;
}

std::vector<std::string> StrayPluginPlaces(const fs::path& gameDir) {
    std::vector<std::string> found;
    CollectStrays(gameDir, gameDir, 1, found);
    return found;
}
