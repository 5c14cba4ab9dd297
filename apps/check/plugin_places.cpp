/*
 * Finds copies of the plug-in by file name or, failing that, by the version resource inside the
 * file. PluginFolders gives the two folders a loader searches, and both FindPluginCopies and
 * SkippedPluginCopies go through them, one for names that end in .asi and one for those that do
 * not. NestedPackageFolder and CollectStrays look below the game folder instead, for copies that
 * lie where no loader finds them. Nothing is kept between calls: each one reads the disk anew.
 */
#include "apps/check/plugin_places.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "apps/check/check_files.h"
#include "formats/pe_image.h"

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
    // Stops at a pair of zero bytes or where the bytes run out. A character beyond one byte
    // becomes '?', so it can never match a letter of the plug-in's name.
    for (; at + 1 < bytes.size() && (bytes[at] != 0 || bytes[at + 1] != 0); at += 2)
        text += bytes[at + 1] == 0 ? bytes[at] : '?';
    return text;
}

// Whether `name` starts with `start` and holds `part` after it, letter case
// aside.
bool NameHolds(const std::string& name, const char* start, const char* part) {
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // The part is searched behind the start, not inside it: in "jukelo (1).asi" the start takes 0
    // to 5 and ".asi" is found at 10.
    return lower.rfind(start, 0) == 0 && lower.find(part, std::strlen(start)) != std::string::npos;
}

bool IsPluginCopy(const std::string& file) {
    // The name is asked first, so that a file is read whole just when its name does not settle it.
    if (IsPluginCopyName(FileNameOf(file))) return true;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file);
    return bytes && IsPluginFile(*bytes);
}

// `shown` is the folder as the player sees it from the game folder: "" for
// the game folder itself, "models\" for one below it.
void CollectStrays(const std::string& folder, const std::string& shown, int depth,
                   std::vector<std::string>& found) {
    // The first call has depth 1 and looks into the folders directly in the game folder; depth 3
    // looks into those three levels down, and depth 4 ends the descent.
    if (depth > StraySearchDepth) return;
    for (const std::string& sub : SubfoldersOf(folder)) {
        const std::string name = FileNameOf(sub);
        const std::string subShown = shown + name + "\\";
        // scripts\ itself is searched by the loader; below it nothing is.
        const bool searched = depth == 1 && SameName(name, "scripts");
        if (!searched)
            for (const std::string& file : FilesEndingIn(sub, ".asi"))
                if (IsPluginCopy(file)) found.push_back(FileNameOf(file) + " is in " + subShown);
        CollectStrays(sub, subShown, depth + 1, found);
    }
}

}  // namespace

bool IsPluginCopyName(const std::string& name) { return NameHolds(name, "jukelo", ".asi"); }

bool IsMisnamedSettingsName(const std::string& name) {
    // A name that holds both endings, such as "jukelo.asi.ini", counts as a plug-in copy and not
    // as a settings file.
    return !IsPluginCopyName(name) && NameHolds(name, "jukelo", ".ini") &&
           !SameName(name, "jukelo.ini");
}

bool IsPluginFile(std::span<const uint8_t> file) {
    PeImage image;
    std::string why;
    if (!ReadPeImage(file, image, why)) return false;
    for (const PeSection& section : image.sections) {
        if (section.name != ".rsrc" || section.rawOffset >= file.size()) continue;
        // The section header may name more bytes than the file has, so the section is cut at the
        // file's end. The offset test above keeps this subtraction from wrapping below zero.
        const size_t size = std::min<size_t>(section.rawSize, file.size() - section.rawOffset);
        const std::string bytes(reinterpret_cast<const char*>(file.data()) + section.rawOffset,
                                size);
        // A version resource's string: its name, NUL, padding to four bytes,
        // then its value.
        const std::string key = Utf16Bytes("OriginalFilename");
        for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 2)) {
            size_t value = at + key.size();
            // Skips the name's terminator and the padding in one go, as both are pairs of zero
            // bytes; the padding's length need not be worked out.
            while (value + 1 < bytes.size() && bytes[value] == 0 && bytes[value + 1] == 0)
                value += 2;
            if (SameName(AsciiAt(bytes, value), PluginFileName)) return true;
        }
    }
    return false;
}

namespace {

// The two folders a loader looks in for plug-ins.
struct PluginFolder {
    std::string path;
    const char* shown;
    bool inGame;
};

std::vector<PluginFolder> PluginFolders(const std::string& gameDir) {
    // The order here is the order of the reported copies: the game folder first.
    std::vector<PluginFolder> folders = {{gameDir, "the game folder", true}};
    if (const std::optional<std::string> scripts = SubfolderNamed(gameDir, "scripts"))
        folders.push_back({*scripts, "scripts\\", false});
    return folders;
}

}  // namespace

std::vector<PluginCopy> FindPluginCopies(const std::string& gameDir) {
    std::vector<PluginCopy> copies;
    for (const PluginFolder& folder : PluginFolders(gameDir)) {
        for (const std::string& file : FilesEndingIn(folder.path, ".asi")) {
            if (!IsPluginCopy(file)) continue;
            const std::string name = FileNameOf(file);
            copies.push_back(
                {file, name + " in " + folder.shown, SameName(name, PluginFileName), folder.inGame});
        }
    }
    return copies;
}

std::vector<PluginCopy> SkippedPluginCopies(const std::string& gameDir) {
    std::vector<PluginCopy> copies;
    for (const PluginFolder& folder : PluginFolders(gameDir)) {
        for (const std::string& file : FilesEndingIn(folder.path, "")) {
            const std::string name = FileNameOf(file);
            // Here the name alone decides; the file's bytes are not read.
            if (IsPluginCopyName(name) && !NameEndsWith(name, ".asi"))
                copies.push_back({file, name + " in " + folder.shown, false, folder.inGame});
        }
    }
    return copies;
}

std::optional<std::string> NestedPackageFolder(const std::string& gameDir) {
    for (const std::string& folder : SubfoldersOf(gameDir)) {
        if (FindPluginCopies(folder).empty()) continue;
        if (SubfolderNamed(folder, "models") || SubfolderNamed(folder, "mp3_stations"))
            return FileNameOf(folder);
    }
    return std::nullopt;
}

std::vector<std::string> StrayPluginPlaces(const std::string& gameDir) {
    std::vector<std::string> found;
    CollectStrays(gameDir, "", 1, found);
    return found;
}
