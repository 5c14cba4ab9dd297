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

// Whether a file name is that of a copy of the plug-in, loaded or not:
// jukelo*.asi* ("jukelo (1).asi", "jukelo.asi.off", "jukelo.asi.bak").
bool IsPluginCopyName(const std::string& name);

// Whether a file name is that of a settings file saved under another name:
// jukelo*.ini* ("jukelo.ini.txt", "jukelo - Copy.ini"), but not jukelo.ini.
bool IsMisnamedSettingsName(const std::string& name);

// Whether the file's version resource names it jukelo.asi.
bool IsPluginFile(std::span<const uint8_t> file);

// The copies the loader loads, the game folder's before scripts\'s.
std::vector<PluginCopy> FindPluginCopies(const std::string& gameDir);

// Copies of the plug-in in the game folder and in scripts\ that the loader
// skips, as their names do not end in .asi ("jukelo.asi.off").
std::vector<PluginCopy> SkippedPluginCopies(const std::string& gameDir);

// A folder directly in the game folder holding the package as unpacked (the
// plug-in beside models\ or mp3_stations\): the zip unpacked into a folder
// of its own. Its name, or none.
std::optional<std::string> NestedPackageFolder(const std::string& gameDir);

// Copies of the plug-in in folders the loader does not search, down to three
// folders deep, each as "jukelo.asi is in models\".
std::vector<std::string> StrayPluginPlaces(const std::string& gameDir);
