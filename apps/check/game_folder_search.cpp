#include "apps/check/game_folder_search.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "apps/check/check_disk.h"
#include "apps/check/check_files.h"
#include "apps/check/check_report.h"
#include "apps/check/plugin_places.h"

namespace {

// Paths as the system compares them: one form for the same folder, without a
// "." or a separator at its end, so that the folder above is its parent.
std::string Full(const std::string& folder) {
    std::string full = CheckFullPath(folder);
    auto separator = [](char c) { return c == '/' || c == '\\'; };
    for (;;) {
        if (full.size() > 1 && separator(full.back()) && full[full.size() - 2] != ':') {
            full.pop_back();
        } else if (full.size() > 2 && full.back() == '.' && separator(full[full.size() - 2])) {
            full.resize(full.size() - 2);
        } else {
            return full;
        }
    }
}

}  // namespace

GameFolderSearch FindGameFolder(const std::string& ownFolder, const std::string& currentFolder) {
    GameFolderSearch search;
    const std::string own = Full(ownFolder);
    const std::string above = ParentOf(own);
    const std::string current = Full(currentFolder);
    const struct {
        std::string folder;
        const char* how;
    } tries[] = {
        {own, ""},
        {above, "the folder above the check's own"},
        {current, "the folder the check was started from"},
    };
    for (const auto& place : tries) {
        if (place.folder.empty() || !CheckIsFolder(place.folder)) continue;
        bool seen = false;
        for (const std::string& folder : search.looked) seen = seen || folder == place.folder;
        if (seen) continue;
        search.looked.push_back(place.folder);
        if (HoldsMarkedProgram(place.folder)) {
            search.gameDir = place.folder;
            search.how = place.how;
            return search;
        }
    }
    // No program carries the mark anywhere: a program beside the check is
    // most likely the game's, of a release no one knows, and the report on
    // that folder names the programs it looked at.
    if (!search.looked.empty() && search.looked.front() == own && HoldsGameProgram(own))
        search.gameDir = own;
    return search;
}

int ReportNoGameFolder(const char* program, const char* howToStart, const GameFolderSearch& search,
                       bool json) {
    // The check's own folder may be the package unpacked somewhere else than
    // into the game folder: say what belongs where.
    const std::string& own = search.looked.empty() ? std::string() : search.looked.front();
    const bool package = !own.empty() && (!FindPluginCopies(own).empty() ||
                                          SubfolderNamed(own, "mp3_stations").has_value());
    // The advice goes on a sentence after "then", or starts one of its own.
    std::string advice = howToStart;
    if (!package && !advice.empty() && advice[0] >= 'a' && advice[0] <= 'z')
        advice[0] = char(advice[0] - 'a' + 'A');
    const std::string text =
        "no game found: neither the check's own folder, nor the one above it, nor the one it was "
        "started from holds the game's program. " +
        (package ? "Move everything in the check's folder (Jukelo's package) into the game "
                   "folder, the folder that holds the game's .exe; then " +
                       advice
                 : advice);
    if (json) {
        const nlohmann::ordered_json report = {
            {"gameDir", nullptr},
            {"looked", search.looked},
            {"sections", nlohmann::ordered_json::array()},
            {"verdict", {{"mark", "problem"}, {"text", text}, {"exitCode", 1}}}};
        std::printf("%s\n", report.dump(2).c_str());
    } else {
        std::printf("%s\n\nLooked in\n", program);
        for (const std::string& folder : search.looked) std::printf("  %s\n", folder.c_str());
        std::printf("\nproblem:   the plug-in will not run: %s\n", text.c_str());
    }
    return 1;
}
