#pragma once

// A game folder of tagged track files on the disk for the library's
// benchmarks: `stations` station folders of `tracksPerStation` files each,
// every file an ID3v2.3 tag with a title and an artist, then two MPEG frames
// and a little more audio; their streams are catalog streams of the
// simulated sound library. Made once and removed at the end.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_sound.h"
#include "core/plugin_reset.h"

namespace bench {

inline constexpr const char* CacheOn = "[COMMON_UI]\r\nTRACK_CACHE=1\r\n";
inline constexpr const char* CacheOff = "[COMMON_UI]\r\nTRACK_CACHE=0\r\n";

// One ID3v2.3 tag with a title and an artist, then the audio: two frames of
// the smallest MPEG-1 layer III size (48 kHz, 32 kbit/s), then filler.
inline std::string TaggedFile(int station, int track) {
    auto frame = [](const std::string& id, const std::string& text) {
        const std::string body = std::string(1, '\0') + text;
        std::string out = id;
        for (int shift : {24, 16, 8, 0}) out += char((body.size() >> shift) & 0xFF);
        out += std::string(2, '\0');
        return out + body;
    };
    const std::string frames = frame("TIT2", "Track " + std::to_string(track)) +
                               frame("TPE1", "Artist of station " + std::to_string(station));
    std::string tag = "ID3";
    tag += char(3);
    tag += std::string(2, '\0');
    for (int shift : {21, 14, 7, 0}) tag += char((frames.size() >> shift) & 0x7F);
    std::string audio;
    for (int k = 0; k < 2; ++k) {
        std::string mpeg(96, '\0');  // 144 * 32000 / 48000 bytes
        mpeg[0] = char(0xFF);
        mpeg[1] = char(0xFB);  // MPEG-1, layer III, no CRC
        mpeg[2] = char(0x14);  // 32 kbit/s, 48 kHz, no padding
        mpeg[3] = char(0xC4);  // mono
        audio += mpeg;
    }
    return tag + frames + audio + std::string(1800, '\x55');
}

class Library {
public:
    Library(const std::string& name, int stations, int tracksPerStation)
        : path_(std::filesystem::temp_directory_path() /
                ("jukelo-" + name + "-" + std::to_string(::getpid()))),
          stations_(stations),
          tracksPerStation_(tracksPerStation) {
        std::filesystem::create_directories(path_ / "scripts");
        for (int s = 0; s < stations; ++s) {
            const auto folder = path_ / "mp3_stations" / ("Station " + std::to_string(s));
            std::filesystem::create_directories(folder);
            for (int t = 0; t < tracksPerStation; ++t) {
                char fileName[32];
                std::snprintf(fileName, sizeof fileName, "track %04d.mp3", t);
                std::ofstream(folder / fileName, std::ios::binary) << TaggedFile(s, t);
                tracks_.push_back((folder / fileName).string());
            }
        }
    }
    ~Library() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::vector<std::string>& tracks() const { return tracks_; }
    int stations() const { return stations_; }
    int tracksPerStation() const { return tracksPerStation_; }

    // A fresh simulated host on the folder, every track streamable, the
    // settings file as given; the library read beside the frames or waited
    // for.
    void FreshHost(const char* settings, bool libraryBeside = false) const {
        ResetPluginToLoaded();
        SimConfig config;
        config.gameDir = path_.string();
        config.libraryBeside = libraryBeside;
        SimResetHost(config);
        SimSetDisplayRecording(false);
        SimSetPixelDrawing(false);
        for (const std::string& track : tracks_) SimCatalogAddStream(track, 180000);
        std::ofstream(path_ / "scripts" / "jukelo.ini", std::ios::binary) << settings;
    }
    void RemoveCache() const {
        std::error_code ignored;
        std::filesystem::remove(path_ / "scripts" / "jukelo.cache", ignored);
    }

private:
    std::filesystem::path path_;
    int stations_;
    int tracksPerStation_;
    std::vector<std::string> tracks_;
};

}  // namespace bench
