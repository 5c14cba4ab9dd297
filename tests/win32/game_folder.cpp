/*
 * Makes, lists, reads and removes the files the harness works on. MakeGameFolder clears the old
 * folders, creates the new ones and then fills them, all by wide names. The wide functions send
 * their paths through LongPath, while the 8-bit ones pass theirs on unchanged. Failures come back
 * as false or as an empty result, and the removing functions do not report them at all.
 */
#include "tests/win32/game_folder.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tests/support/mp3_builder.h"

namespace {

struct TrackFile {
    const char* station;
    const char* name;
    const char* title;
    // Size of the whole file, the 128-byte tag included.
    size_t size;
};

const TrackFile TrackFiles[] = {
    {"Alpha Beats", "first light.mp3", "First Light", 900},
    {"Alpha Beats", "second wind.mp3", "Second Wind", 1100},
    {"Beta Waves", "deep water.mp3", "Deep Water", 1300},
    {"Beta Waves", "high tide.mp3", "High Tide", 700},
    {"Beta Waves", "low tide.mp3", "Low Tide", 800},
};

const char* const RadioFiles[] = {"CHAT.wav",  "RISE.wav", "MSX.wav",  "HEAD.wav", "GAME.wav",
                                  "CLASS.wav", "LIPS.wav", "KJAH.wav", "FLASH.wav"};

// Widens char by char, which is right for ASCII only.
std::wstring Widened(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool WriteFile(const std::wstring& path, const std::string& bytes) {
    std::FILE* file = _wfopen(LongPath(path).c_str(), L"wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

void Field(std::string& tag, const char* text, size_t width) {
    std::string field(text);
    // Pads with NULs or cuts, so the next field starts at its fixed place: "First Light" gets 19
    // NULs to fill 30 bytes.
    field.resize(width, '\0');
    tag += field;
}

// Two frames and zero bytes of audio, and an ID3v1 tag at the end: title,
// artist, album.
std::string TrackBytes(const TrackFile& track) {
    std::string tag = "TAG";
    Field(tag, track.title, 30);
    Field(tag, "Harness Band", 30);
    Field(tag, track.station, 30);
    Field(tag, "2001", 4);
    Field(tag, "", 30);
    tag.push_back('\x0C');
    // The tag is 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes, the length at which readers look for
    // it from the end. A track of 900 bytes thus has 772 before it.
    return mp3::TrackOfSize(track.size - tag.size()) + tag;
}

}  // namespace

std::string HarnessFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* separator = std::strrchr(path, '\\');
    if (separator != nullptr) separator[1] = '\0';
    return path;
}

std::wstring HarnessFolderW() {
    // Static because 32768 wide characters take 64 KB, a lot for the stack.
    static wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    std::wstring folder(path, length);
    // Without a backslash npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring LongPath(const std::wstring& path) {
    // The limit of 240 stays below the 248 characters at which CreateDirectoryW refuses a plain
    // path. The prefix also turns off path clean-up, so a long path must be absolute and use
    // backslashes.
    if (path.size() < 240 || path.compare(0, 4, L"\\\\?\\") == 0) return path;
    return L"\\\\?\\" + path;
}

// Written through wide names: the harness also runs from folders the 8-bit
// functions cannot name.
bool MakeGameFolder() {
    const std::wstring game = HarnessFolderW();
    // Leftovers have to go first, since CreateDirectoryW fails on a folder that exists and would
    // turn the result false.
    for (const wchar_t* folder : {L"mp3_stations", L"scripts", L"AUDIO", L"models"})
        RemoveTreeW(game + folder);
    bool ok = true;
    // Parents stand before their children because CreateDirectoryW makes one level only. The call
    // is left of `&& ok` so that it still runs after an earlier failure.
    for (const wchar_t* folder : {L"mp3_stations", L"mp3_stations\\Alpha Beats",
                                  L"mp3_stations\\Beta Waves", L"scripts", L"AUDIO", L"models"})
        ok = CreateDirectoryW(LongPath(game + folder).c_str(), nullptr) && ok;
    for (const TrackFile& track : TrackFiles)
        ok = WriteFile(
                 game + L"mp3_stations\\" + Widened(track.station) + L"\\" + Widened(track.name),
                 TrackBytes(track)) &&
             ok;
    ok = WriteFile(game + L"mp3_stations\\Alpha Beats\\cover.txt", "not a track") && ok;
    for (const char* radio : RadioFiles)
        ok = WriteFile(game + L"AUDIO\\" + Widened(radio), std::string(6000, '\0')) && ok;
    ok = WriteFile(game + L"models\\jukelo_iii.txd", "texture dictionary") && ok;
    return ok;
}

std::vector<std::string> ListFolder(const std::string& pattern, bool folders) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found = {};
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    // Nothing found and a folder that cannot be opened both give an empty list.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const std::string name = found.cFileName;
        if (isFolder == folders && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

namespace {

// Everything an open file holds, and the file closed; empty without one.
std::string ReadAndClose(std::FILE* file) {
    std::string bytes;
    if (file == nullptr) return bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    return ReadAndClose(std::fopen(path.c_str(), "rb"));
}

bool FileExists(const std::string& path) {
    // True for a folder as well as for a file.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTree(const std::string& folder) {
    // ListFolder has closed its search before anything is deleted. The folder itself goes last, as
    // RemoveDirectoryA takes only an empty one.
    for (const std::string& name : ListFolder(folder + "\\*", false))
        DeleteFileA((folder + "\\" + name).c_str());
    for (const std::string& name : ListFolder(folder + "\\*", true))
        RemoveTree(folder + "\\" + name);
    RemoveDirectoryA(folder.c_str());
}

std::string ReadWholeFileW(const std::wstring& path) {
    return ReadAndClose(_wfopen(LongPath(path).c_str(), L"rb"));
}

bool FileExistsW(const std::wstring& path) {
    return GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTreeW(const std::wstring& folder) {
    WIN32_FIND_DATAW found = {};
    HANDLE find = FindFirstFileW(LongPath(folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these would recurse into this same folder without end, or into its parent.
            if (name == L"." || name == L"..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTreeW(folder + L"\\" + name);
            else
                DeleteFileW(LongPath(folder + L"\\" + name).c_str());
        } while (FindNextFileW(find, &found));
        // The search must be closed before the folder is removed, because an open handle keeps it
        // in use.
        FindClose(find);
    }
    RemoveDirectoryW(LongPath(folder).c_str());
}
