#pragma once

// The game folder beside the harness: two folder stations, the host's radio
// files, the device texture file and an empty scripts folder.

#include <string>
#include <vector>

// The folder of the running executable, ending in a separator.
std::string HarnessFolder();
// Writes the game folder afresh. False when a file cannot be written.
bool MakeGameFolder();
// Names in a folder in the order the platform enumerates them.
std::vector<std::string> ListFolder(const std::string& pattern, bool folders);
std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);
// Removes a folder with everything in it.
void RemoveTree(const std::string& folder);

// The same by wide names, for folders the 8-bit functions cannot name (a
// path too long for them is named with the prefix that lifts the limit).
std::wstring HarnessFolderW();
std::wstring LongPath(const std::wstring& path);
std::string ReadWholeFileW(const std::wstring& path);
bool FileExistsW(const std::wstring& path);
void RemoveTreeW(const std::wstring& folder);
