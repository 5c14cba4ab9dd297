#include "tests/win32/game_folder.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct TrackFile {
    const char* station;
    const char* name;
    const char* title;
    size_t size;
};

const TrackFile TrackFiles[] = {
    {"Alpha Beats", "first light.mp3", "First Light", 900},
    {"Alpha Beats", "second wind.mp3", "Second Wind", 1100},
    {"Beta Waves", "deep water.mp3", "Deep Water", 1300},
    {"Beta Waves", "high tide.mp3", "High Tide", 700},
    {"Beta Waves", "low tide.mp3", "Low Tide", 800},
};

const char* const RadioFiles[] = {"CHAT.wav", "RISE.wav", "MSX.wav",  "HEAD.wav", "GAME.wav",
                                  "CLASS.wav", "LIPS.wav", "KJAH.wav", "FLASH.wav"};

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

void Field(std::string& tag, const char* text, size_t width) {
    std::string field(text);
    field.resize(width, '\0');
    tag += field;
}

// Zero bytes of audio and an ID3v1 tag at the end: title, artist, album.
std::string TrackBytes(const TrackFile& track) {
    std::string tag = "TAG";
    Field(tag, track.title, 30);
    Field(tag, "Harness Band", 30);
    Field(tag, track.station, 30);
    Field(tag, "2001", 4);
    Field(tag, "", 30);
    tag.push_back('\x0C');
    std::string bytes(track.size - tag.size(), '\0');
    return bytes + tag;
}

}  // namespace

std::string HarnessFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* separator = std::strrchr(path, '\\');
    if (separator != nullptr) separator[1] = '\0';
    return path;
}

bool MakeGameFolder() {
    const std::string game = HarnessFolder();
    for (const char* folder : {"mp3_stations", "scripts", "AUDIO", "models"})
        RemoveTree(game + folder);
    bool ok = true;
    for (const char* folder : {"mp3_stations", "mp3_stations\\Alpha Beats",
                               "mp3_stations\\Beta Waves", "scripts", "AUDIO", "models"})
        ok = CreateDirectoryA((game + folder).c_str(), nullptr) && ok;
    for (const TrackFile& track : TrackFiles)
        ok = WriteFile(game + "mp3_stations\\" + track.station + "\\" + track.name,
                       TrackBytes(track)) &&
             ok;
    ok = WriteFile(game + "mp3_stations\\Alpha Beats\\cover.txt", "not a track") && ok;
    for (const char* radio : RadioFiles)
        ok = WriteFile(game + "AUDIO\\" + radio, std::string(6000, '\0')) && ok;
    ok = WriteFile(game + "models\\jukelo_iii.txd", "texture dictionary") && ok;
    return ok;
}

std::vector<std::string> ListFolder(const std::string& pattern, bool folders) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found = {};
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const std::string name = found.cFileName;
        if (isFolder == folders && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTree(const std::string& folder) {
    for (const std::string& name : ListFolder(folder + "\\*", false))
        DeleteFileA((folder + "\\" + name).c_str());
    for (const std::string& name : ListFolder(folder + "\\*", true))
        RemoveTree(folder + "\\" + name);
    RemoveDirectoryA(folder.c_str());
}
