#include "core/game_folder.h"

#include <cstdio>
#include <string_view>

#include "config/ini_settings.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/startup_log.h"

static_assert(std::string_view(SettingsFileRelativePath).size() <= GameFolderRoom);
static_assert(std::string_view(StartupLogRelativePath).size() <= GameFolderRoom);

bool GameFolderFormFits(size_t length) {
    return length > 0 && length + GameFolderRoom <= size_t(PlatformMaxPath);
}

// Where the folder cannot be had, the host shows no window: the plug-in is
// loaded while the system holds its loader lock, and a modal window there
// stops the game's start (and can deadlock it). The message the player would
// have seen is kept in the log instead.
bool GameFolderRefusal(char* reason, size_t reasonSize, char* detail, size_t detailSize) {
    if (GamePath("")[0] != '\0') return false;
    std::snprintf(reason, reasonSize,
                  "Jukelo cannot reach the game's folder: its path has letters outside this "
                  "system's code page, or is too long: move the game to a shorter path in "
                  "Western letters");
    std::snprintf(detail, detailSize, "FILESYSTEM: Failed to retrieve game dir path");
    return true;
}
