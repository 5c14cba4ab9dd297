#pragma once

#include <cstdint>

#include "core/calling_convention.h"
#include "core/host_types.h"
#include "core/stream_api.h"
#include "library/playlist_entries.h"

struct TrackRecord;

inline constexpr int MaxFolderStations = 10;
inline constexpr int32_t DefaultPanelShowFrames = 200;

// One folder station: a sub-folder of mp3_stations and its track list. The
// slot owns name, path, the records and their index. The host's release
// (ReleaseFolderStations) frees the records and their index; name and path
// live until the next start-up or unload (FreeFolderStationSlots).
struct FolderStation {
    char* name = nullptr;
    char* path = nullptr;  // the station's folder, or its playlist file
    bool playlist = false;
    // A playlist's text, known from its long name (".m3u8" is UTF-8): the
    // path may be its short name, whose extension is cut to three letters.
    bool playlistUtf8 = false;
    bool shuffle = false;
    int32_t panelShowFrames = DefaultPanelShowFrames;
    TrackRecord* firstTrack = nullptr;
    int32_t savedTrackIndex = 0;
    int32_t trackCount = 0;
    int32_t savedPositionMs = 0;
    // The records by position, beside the list (library/track_index.h).
    int32_t indexedCount = 0;
    TrackRecord** trackIndex = nullptr;
    // The file of the saved track, noted whenever the list is about to be
    // rescanned or released, so that the station resumes that file, not
    // whatever comes to stand at its index (library/saved_track.h).
    char savedTrackPath[260] = {};
    // The station's shuffle: an order of all its tracks, allocated with the
    // index (library/track_index.h), and the position in it of the track
    // playing (playback/shuffle_order.h).
    int32_t shuffleCount = 0;
    int32_t* shuffleOrder = nullptr;
    int32_t shufflePosition = 0;
    // The track that ended the order before this one, or -1: a pass over
    // files that will not open at the start of this order keeps it from
    // coming straight back.
    int32_t shufflePlayedBeforeOrder = -1;
    // A playlist station's file as its last scan read it: the watch rescans
    // the station when the file is saved anew.
    uint64_t playlistSize = 0;
    uint64_t playlistWriteTime = 0;
    // What that scan found of the file as a whole, for the start-up log: no
    // text, or past the size bound.
    PlaylistWalk playlistWalk = {};
};

inline constexpr FolderStation ZeroFilledStation = {nullptr, nullptr, false, false, false, 0,
                                                    nullptr, 0,       0,     0,     0,     nullptr};

// A run of failed opens on the current station: each failed file is passed
// over to the next, and once every file has failed the station rests before
// it tries again.
struct OpenPass {
    int32_t failedOpens = 0;
    int32_t step = 1;  // the way through the station's order, -1 or +1
    // Where in the station's shuffle the pass began, and whether the pass
    // follows the shuffle at all (the player may turn it on or off midway).
    int32_t shuffleStart = 0;
    bool shuffled = false;
    bool resting = false;
    uint32_t restStartTick = 0;
};

// How the host's music routine is held silent while a station of the
// plug-in plays (playback/host_music.h): chosen once, at the first graphics
// start-up.
enum class HostMusicHold : uint8_t {
    NotChosen,
    // The host's one call of the routine reaches a gate of the plug-in, which
    // a flag opens and closes: no host byte changes while the game runs.
    ThroughItsCall,
    // The routine's first byte becomes a return while a station plays: for a
    // host that calls the routine from more than one place.
    ByItsFirstByte,
};

// GetKeyState of the platform: bit 15 of the answer is set while the key is down.
using KeyStateFunction = int16_t(JK_STDCALL*)(int32_t virtualKey);
// GetKeyboardState of the platform: fills 256 bytes, one per virtual-key code,
// bit 7 set while the key is down; answers 0 when it fails.
using KeyboardStateFunction = int32_t(JK_STDCALL*)(uint8_t* keys);

// The plug-in's single state record.
struct PlayerState {
    float slideOffset = -400.0f;
    int32_t volume = 64;
    uint8_t keyLatch[256] = {};
    KeyStateFunction keyStateFunction = nullptr;
    KeyboardStateFunction keyboardStateFunction = nullptr;
    // The whole keyboard as this processed frame's key poll read it; every
    // key of the frame is answered from it while `frameKeysRead` holds.
    uint8_t frameKeys[256] = {};
    bool frameKeysRead = false;
    StreamApi streamApi = {};
    StreamHandle stream = nullptr;
    int32_t radioPositionMs[12] = {};
    uint32_t radioTickStamp[12] = {};
    uint8_t savedServiceByte = 0;
    HostMusicHold musicHold = HostMusicHold::NotChosen;
    // What the search of the host's code found when the hold was chosen.
    HostMusicCalls musicCalls = {};
    char radioPath[260] = {};
    DictionaryHandle textureDictionary = nullptr;
    HostSprite deviceSprite = {};
    int32_t listTop = 0;
    uint32_t drawFrameCount = 0;
    // Zero-filled at load; ResetStations puts them into their reset state.
    FolderStation stations[MaxFolderStations] = {
        ZeroFilledStation, ZeroFilledStation, ZeroFilledStation, ZeroFilledStation,
        ZeroFilledStation, ZeroFilledStation, ZeroFilledStation, ZeroFilledStation,
        ZeroFilledStation, ZeroFilledStation,
    };
    int32_t currentStation = 0;
    int32_t folderCount = 0;
    int32_t trackStep = 0;
    int32_t panelCountdown = 0;
    bool listMode = false;
    int32_t listCursor = 0;
    float listFade = 0.0f;
    float listFadeStep = 0.0f;
    // Whether opening the list wrote HostControlsDisabled = 1, which closing
    // it undoes.
    bool hostControlsDisabledByList = false;
    // Set once the start-up sequence has run. Frames the host raises before
    // that find an empty station table, in which station 0 would pass for a
    // radio station and silence the host's music; they do nothing instead.
    bool startedUp = false;
    // Files of the current station that would not open, one after another
    // (playback/unopened_files.h).
    OpenPass openPass = {};
};

extern constinit PlayerState Player;

// The StationTable: folder stations 0..F-1, radio F..F+8, Radio Off F+9.
int32_t RadioOffIndex();
bool IsRadioOff();
bool IsFolderStation(int32_t index);
bool IsRadioStation(int32_t index);
FolderStation* CurrentFolderStation();  // none unless a folder station is current

// Puts all ten slots into the reset state. Frees nothing.
void ResetStations();
