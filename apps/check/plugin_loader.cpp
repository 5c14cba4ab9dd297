/*
 * Finds plug-in loaders by their content, not their name: each .dll of the game folder is read
 * whole and searched for the text ".asi". CheckPluginLoader turns the result into one Ok line per
 * loader, or into a single problem when there is none; the known loader names serve just as
 * examples in that message.
 */
#include "apps/check/plugin_loader.h"

#include <optional>

#include "apps/check/check_files.h"
#include "apps/check/check_report.h"

namespace {

uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c - 'A' + 'a') : c; }

// ".asi" with `step` bytes from letter to letter (1: ASCII, 2: UTF-16).
bool HoldsAsi(const std::vector<uint8_t>& bytes, size_t step) {
    static constexpr uint8_t text[4] = {'.', 'a', 's', 'i'};
    // The bound keeps the last letter, 3 * step bytes on, inside the data: with step 2 the letters
    // lie at 0, 2, 4 and 6, so 7 bytes are enough.
    for (size_t at = 0; at + 3 * step < bytes.size(); ++at) {
        bool same = true;
        for (size_t i = 0; i < 4 && same; ++i) {
            same = Lower(bytes[at + i * step]) == text[i];
            // The zero byte after the "i" is not asked for, as it may lie past the end.
            if (same && step == 2 && i < 3) same = bytes[at + i * step + 1] == 0;
        }
        if (same) return true;
    }
    return false;
}

}  // namespace

bool LooksForAsiFiles(const std::vector<uint8_t>& bytes) {
    return HoldsAsi(bytes, 1) || HoldsAsi(bytes, 2);
}

std::vector<std::string> FindPluginLoaders(const std::string& gameDir) {
    std::vector<std::string> loaders;
    for (const std::string& path : FilesEndingIn(gameDir, ".dll")) {
        const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
        // A library that cannot be read is passed over without a word.
        if (bytes && LooksForAsiFiles(*bytes)) loaders.push_back(FileNameOf(path));
    }
    return loaders;
}

CheckSection CheckPluginLoader(const std::string& gameDir) {
    CheckSection section{"Plug-in loader", {}};
    const std::vector<std::string> loaders = FindPluginLoaders(gameDir);
    for (const std::string& name : loaders)
        section.lines.push_back({CheckMark::Ok, name + " is a plug-in loader: it loads .asi files",
                                 {},
                                 {{"file", name}}});
    if (!loaders.empty()) return section;
    std::string names;
    for (const char* name : PluginLoaderNames) names += std::string(names.empty() ? "" : ", ") + name;
    section.lines.push_back(
        {CheckMark::Problem,
         "no plug-in loader in the game folder: nothing loads jukelo.asi (install an .asi "
         "loader as README.txt says; it leaves a file such as " +
             names + " in the game folder)"});
    return section;
}
