#include "library/station_discovery.h"

#include <cstdlib>
#include <cstring>

#include "config/ini_settings.h"
#include "config/settings_reload.h"
#include "core/host_game.h"
#include "core/platform.h"
#include "core/player_state.h"
#include "library/library_heap.h"
#include "library/name_list.h"
#include "library/playlist_entries.h"

namespace {

bool IsDots(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Fills the next slot with a folder or a playlist file; one whose name or
// path the heap cannot hold is left out rather than made a station without
// them. A playlist's station is named after the file without its extension.
// The path takes the entry's short name where the code page cannot spell its
// own; an entry that has neither stays a station under the name the player
// reads, silent, so the stations after it keep their numbers.
void AddStation(const char* root, const PlatformFindData& entry) {
    const bool playlist = (entry.attributes & FileAttributeDirectory) == 0;
    PlaylistText text = PlaylistText::CodePage;
    if (playlist) IsPlaylistName(entry.name, &text);
    const char* hostName = HostNameOf(entry);
    // A folder whose path would leave no room for its tracks' names goes by
    // its short name too.
    if (hostName == entry.name && entry.shortName[0] != '\0' &&
        std::strlen(root) + 1 + std::strlen(entry.name) >= size_t(PlatformMaxPath))
        hostName = entry.shortName;
    char* nameCopy = LibraryCopyText(entry.name);
    if (playlist && nameCopy != nullptr) *std::strrchr(nameCopy, '.') = '\0';
    char* separated = JoinPath(root, "\\");
    char* path = separated ? JoinPath(separated, hostName ? hostName : entry.name) : nullptr;
    std::free(separated);
    if (nameCopy == nullptr || path == nullptr) {
        std::free(nameCopy);
        std::free(path);
        return;
    }
    FolderStation& slot = Player.stations[Player.folderCount];
    slot.name = nameCopy;
    slot.path = path;
    slot.playlist = playlist;
    slot.playlistUtf8 = text == PlaylistText::Utf8;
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

    // Folders and playlist files stand in one enumeration, in its order.
    char* pattern = JoinPath(root, "\\*");
    if (pattern == nullptr) return;
    PlatformFindData found;
    FindHandle find = PlatformFindFirst(pattern, &found);
    std::free(pattern);
    if (find == nullptr) return;
    do {
        if (Player.folderCount == MaxFolderStations) break;
        if (IsStationEntry(found)) AddStation(root, found);
    } while (PlatformFindNext(find, &found));
    PlatformFindClose(find);
}

bool IsStationEntry(const PlatformFindData& entry) {
    PlaylistText text;
    if ((entry.attributes & FileAttributeDirectory) != 0) return !IsDots(entry.name);
    return IsPlaylistName(entry.name, &text);
}

NameList ListSubfolders(const char* folder) {
    char* pattern = JoinPath(folder, "\\*");
    if (pattern == nullptr) return NameList{};
    NameList list = ListEntries(pattern, true);
    std::free(pattern);
    return list;
}

namespace {

// Whether station `index` stands for the entry of mp3_stations: its path
// ends in the name it was opened with, the entry's own or its short name (a
// folder whose long name leaves its tracks no room goes by the short one).
bool StationIsEntry(int32_t index, const PlatformFindData& entry) {
    const char* path = Player.stations[index].path;
    if (path == nullptr) return false;
    const char* last = std::strrchr(path, '\\');
    const char* opened = last != nullptr ? last + 1 : path;
    const char* hostName = HostNameOf(entry);
    return std::strcmp(opened, hostName != nullptr ? hostName : entry.name) == 0 ||
           (entry.shortName[0] != '\0' && std::strcmp(opened, entry.shortName) == 0);
}

}  // namespace

// Whether the stations a start would find now are those this one found:
// the same folders and playlists in the same order.
bool StationFoldersAsFound() {
    char root[PlatformMaxPath + 3] = {};
    std::strncpy(root, GamePath("mp3_stations"), PlatformMaxPath);
    if (root[0] == '\0') return true;
    std::strcat(root, "\\*");
    PlatformFindData entry;
    FindHandle find = PlatformFindFirst(root, &entry);
    int32_t found = 0;
    bool same = true;
    if (find != nullptr) {
        do {
            if (!IsStationEntry(entry)) continue;
            if (found == MaxFolderStations) break;
            same = same && found < Player.folderCount && StationIsEntry(found, entry);
            ++found;
        } while (PlatformFindNext(find, &entry));
        PlatformFindClose(find);
    }
    return same && found == Player.folderCount;
}
