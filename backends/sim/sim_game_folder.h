#pragma once

#include <string>

// The 8-bit form of the game folder `folder` (a full path ending in a
// separator) that the plug-in's paths start with, as GetShortPathName and
// the code page give it on Windows: the folder itself where the code page
// spells every letter and it leaves room for the plug-in's files, else (with
// `shortNames`, where the volume makes them) its short form on the same
// terms; empty where no 8-bit path reaches it.
std::string SimGameFolderAnsiForm(const std::string& folder, bool shortNames);
