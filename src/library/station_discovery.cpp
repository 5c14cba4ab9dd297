#include "library/station_discovery.h"

#include <cstdlib>
#include <cstring>

#include "config/ini_settings.h"
#include "config/settings_reload.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "library/library_heap.h"

namespace {

// Fills the next slot with a folder; a folder whose name or path the heap
// cannot hold is left out rather than made a station without them.
void AddStation(const char* root, const char* name) {
    char* nameCopy = LibraryCopyText(name);
    char* separated = JoinPath(root, "\\");
    char* path = separated ? JoinPath(separated, name) : nullptr;
    std::free(separated);
    if (nameCopy == nullptr || path == nullptr) {
        std::free(nameCopy);
        std::free(path);
        return;
    }
    FolderStation& slot = Player.stations[Player.folderCount];
    slot.name = nameCopy;
    slot.path = path;
    slot.shuffle = false;
    slot.panelShowFrames = DefaultPanelShowFrames;
    slot.firstTrack = nullptr;
    slot.savedTrackIndex = 0;
    slot.trackCount = 0;
    slot.savedPositionMs = 0;
    ++Player.folderCount;
}

}  // namespace

void DiscoverStations() {
    LoadSettings();
    FillFolderStations();
}

void FillFolderStations() {
    Player.folderCount = 0;

    // GamePath's buffer is shared with every other caller, so keep a copy.
    char root[PlatformMaxPath + 1] = {};
    std::strncpy(root, GamePath("mp3_stations"), sizeof root - 1);
    // Without a game folder there is no station folder to look in (an empty
    // root would enumerate the top of the drive).
    if (root[0] == '\0') return;

    NameList folders = ListSubfolders(root);
    for (int32_t i = 0; i < folders.count; ++i) {
        if (Player.folderCount == MaxFolderStations) break;
        AddStation(root, folders.names[i].text);
    }
    FreeNameList(folders);
}

NameList ListSubfolders(const char* folder) {
    char* pattern = JoinPath(folder, "\\*");
    if (pattern == nullptr) return NameList{};
    NameList list = ListEntries(pattern, true);
    std::free(pattern);
    return list;
}
