#include "apps/jukelo-sim/demo/demo_game.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "apps/jukelo-sim/demo/demo_audio.h"
#include "apps/jukelo-sim/demo/demo_tags.h"
#include "core/radio_tables.h"

namespace fs = std::filesystem;

namespace {

// Written last: a folder without it is a build that did not finish. It names
// the layout the build made, so that a demo game made by an older previewer
// gains what came later without a rebuild that would undo the player's own
// changes (settings, deleted tracks). A marker without the line is layout 1.
constexpr const char* CompleteMarker = "demo-complete";
constexpr std::string_view LayoutPrefix = "layout ";
constexpr int PlaylistLayout = 2;  // the playlist station came
constexpr int CurrentLayout = PlaylistLayout;
constexpr double TrackSeconds = 4.0;
constexpr double RadioSeconds = 3.0;

struct DemoTrack {
    const char* fileName;
    DemoTagKind tag;
    DemoTagText text;
    double rootHz;
};

struct DemoStation {
    const char* folder;
    std::vector<DemoTrack> tracks;
};

// Each track has its own chord root, so what plays can be told apart by ear
// and by its spectrum.
std::vector<DemoStation> DemoStations() {
    return {
        {"Dawn Chords",
         {
             {"01 Sunrise.mp3",
              DemoTagKind::Id3v23Latin1,
              {"Sunrise", "The Demo Ensemble", "Dawn Chords"},
              261.63},
             {"02 Cafe.mp3",
              DemoTagKind::Id3v23Utf16,
              {"Café Crème à l'aube", "Élodie Brûlé", "Matinée (UTF-16)"},
              293.66},
             {"03 Long Road.mp3",
              DemoTagKind::Id3v24,
              {"A Long Road Home Through Hills, Valleys And Quiet Little Towns At Dawn",
               "The Demo Ensemble", "Dawn Chords (ID3v2.4)"},
              329.63},
         }},
        {"Evening Tones",
         {
             {"01 Dusk.mp3",
              DemoTagKind::Id3v1Only,
              {"Dusk (ID3v1 only)", "Old Tagger", "Evening Tones"},
              349.23},
             {"02 No Tag At All.mp3", DemoTagKind::None, {}, 392.00},
             {"03 Nocturne.mp3",
              DemoTagKind::Id3v23Latin1,
              {"Nocturne für Zoë", "Günther Sørensen", "Evening Tones"},
              440.00},
         }},
        {"Night Bells",
         {
             {"01 Lantern.mp3",
              DemoTagKind::Id3v24,
              {"Lantern", "Bell Choir", "Night Bells"},
              220.00},
             {"02 Starlight.mp3",
              DemoTagKind::Id3v23Utf16,
              {"Starlight", "Bell Choir", "Night Bells"},
              246.94},
         }},
    };
}

// A playlist station as an editor on Windows saves one: UTF-8, CRLF line
// ends, entries relative to the playlist's folder with backslashes. It points
// into the folder stations in an order of its own, and sorts after them, so
// the folder stations keep their numbers.
constexpr const char* PlaylistFile = "Road Mix.m3u8";
constexpr const char* PlaylistText =
    "#EXTM3U\r\n"
    "#EXTINF:4,Bell Choir - Starlight\r\n"
    "Night Bells\\02 Starlight.mp3\r\n"
    "#EXTINF:4,Günther Sørensen - Nocturne für Zoë\r\n"
    "Evening Tones\\03 Nocturne.mp3\r\n"
    "#EXTINF:4,The Demo Ensemble - Sunrise\r\n"
    "Dawn Chords\\01 Sunrise.mp3\r\n";

bool WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

bool WriteCompleteMarker(const fs::path& dir, std::string& error) {
    const std::string text =
        "built by jukelo-sim\n" + std::string(LayoutPrefix) + std::to_string(CurrentLayout) + "\n";
    if (WriteBytes(dir / CompleteMarker, text)) return true;
    error = "cannot write " + (dir / CompleteMarker).string();
    return false;
}

// The layout the marker names; 0 when there is no marker (no finished build).
int MarkerLayout(const fs::path& dir) {
    std::ifstream file(dir / CompleteMarker);
    if (!file) return 0;
    int layout = 1;
    for (std::string line; std::getline(file, line);)
        if (line.starts_with(LayoutPrefix)) layout = std::atoi(line.c_str() + LayoutPrefix.size());
    return layout;
}

bool WritePlaylistStation(const fs::path& dir, std::string& error) {
    const fs::path path = dir / "mp3_stations" / PlaylistFile;
    if (WriteBytes(path, PlaylistText)) return true;
    error = "cannot write " + path.string();
    return false;
}

// Brings a finished demo game of an older layout up to the current one, each
// step adding only what its layout brought and leaving a file of the same
// name the player made there.
bool UpgradeDemoGame(const fs::path& dir, int layout, std::string& error) {
    const bool playlistMissing = !fs::exists(dir / "mp3_stations" / PlaylistFile);
    if (layout < PlaylistLayout && playlistMissing && !WritePlaylistStation(dir, error))
        return false;
    return WriteCompleteMarker(dir, error);
}

// The device art the build made, the file a player installs. It is copied
// on every start, so a demo game built earlier shows the current art.
bool InstallDeviceArt(const fs::path& dir, std::string& error) {
    const fs::path built = JUKELO_DEVICE_TXD;
    std::error_code failure;
    fs::copy_file(built, dir / "models" / "jukelo_iii.txd", fs::copy_options::overwrite_existing,
                  failure);
    if (failure) {
        error = "cannot install the device art " + built.string() + ": " + failure.message() +
                " (build the target device_art)";
        return false;
    }
    return true;
}

bool BuildDemoGame(const fs::path& dir, std::string& error) {
    std::error_code failure;
    fs::remove_all(dir, failure);
    for (const char* sub : {"mp3_stations", "AUDIO", "scripts", "models"}) {
        if (!fs::create_directories(dir / sub, failure)) {
            error = "cannot create " + (dir / sub).string() + ": " + failure.message();
            return false;
        }
    }
    const fs::path scratch = dir / "encoding.tmp";
    for (const DemoStation& station : DemoStations()) {
        const fs::path folder = dir / "mp3_stations" / station.folder;
        fs::create_directories(folder, failure);
        for (const DemoTrack& track : station.tracks) {
            const std::string audio =
                EncodeDemoMp3(DemoChordTrack(track.rootHz, TrackSeconds), scratch.string());
            if (audio.empty()) {
                error = "cannot encode MP3 with libsndfile";
                return false;
            }
            const std::string bytes =
                DemoTagPrefix(track.tag, track.text) + audio + DemoTagSuffix(track.tag, track.text);
            if (!WriteBytes(folder / track.fileName, bytes)) {
                error = "cannot write " + (folder / track.fileName).string();
                return false;
            }
        }
    }
    if (!WritePlaylistStation(dir, error)) return false;
    for (int r = 0; r < RadioStationCount; ++r) {
        // Tones a whole tone apart from A 3, one per station.
        const double hz = 220.0 * std::pow(2.0, 2.0 * r / 12.0);
        const fs::path wav = dir / "AUDIO" / RadioWavFiles[r];
        if (!WriteDemoWav(DemoRadioTone(hz, RadioSeconds), wav.string())) {
            error = "cannot write " + wav.string();
            return false;
        }
    }
    return WriteCompleteMarker(dir, error);
}

}  // namespace

std::string JukeloCacheDir() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/jukelo";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.cache/jukelo";
    return "";
}

std::string PrepareDemoGame(bool rebuild, std::string& error) {
    const std::string cache = JukeloCacheDir();
    if (cache.empty()) {
        error = "no cache folder: neither XDG_CACHE_HOME nor HOME is set";
        return "";
    }
    const fs::path dir = fs::path(cache) / "demo-game";
    const int layout = MarkerLayout(dir);
    if (rebuild || layout == 0) {
        if (!BuildDemoGame(dir, error)) return "";
    } else if (layout < CurrentLayout) {
        if (!UpgradeDemoGame(dir, layout, error)) return "";
    }
    if (!InstallDeviceArt(dir, error)) return "";
    return dir.string();
}
