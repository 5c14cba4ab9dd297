#pragma once

// The plug-in loader: a library in the game folder, under the name of one the
// game loads at its start, that loads every .asi file. Without one nothing
// loads jukelo.asi. Whatever its name, a loader searches for "*.asi", so that
// text in a library of the game folder marks it.

#include <cstdint>
#include <string>
#include <vector>

// The names the widely used loaders take, as README.txt lists them.
inline constexpr const char* PluginLoaderNames[] = {
    "dinput8.dll", "dsound.dll", "winmm.dll", "version.dll", "d3d8.dll",
};

// Whether a library's bytes hold ".asi" (letter case aside), in ASCII or
// UTF-16: the text a loader searches for.
bool LooksForAsiFiles(const std::vector<uint8_t>& bytes);

// The libraries of the game folder that look for .asi files, by name.
std::vector<std::string> FindPluginLoaders(const std::string& gameDir);
