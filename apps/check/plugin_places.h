#pragma once

// Where copies of the plug-in lie in and below a game folder: the loader
// loads every *.asi in the game folder and in scripts\, whatever its name, and
// looks nowhere else. A file is the plug-in when it is named jukelo.asi or
// when its version resource says so (a copy renamed "jukelo (1).asi").

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct PluginCopy {
    std::string path;   // this machine's path
    std::string where;  // "jukelo (1).asi in the game folder"
    bool named;         // named jukelo.asi, letter case aside
    bool inGameFolder;  // rather than in scripts\ .
};

// Whether the file's version resource names it jukelo.asi.
bool IsPluginFile(std::span<const uint8_t> file);

// The copies the loader loads, the game folder's before scripts\'s.
std::vector<PluginCopy> FindPluginCopies(const std::string& gameDir);

// A folder directly in the game folder holding the package as unpacked (the
// plug-in beside models\ or mp3_stations\): the zip unpacked into a folder
// of its own. Its name, or none.
std::optional<std::string> NestedPackageFolder(const std::string& gameDir);

// Copies of the plug-in in folders the loader does not search, down to three
// folders deep, each as "jukelo.asi is in models\".
std::vector<std::string> StrayPluginPlaces(const std::string& gameDir);
