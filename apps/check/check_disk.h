#pragma once

// What the check needs of the disk beyond the plug-in's own OS seam, one
// definition per operating system.

#include <string>

// While set, the plug-in's OS layer refuses every write, so that nothing the
// check runs of the plug-in can change the game folder.
void CheckDiskReadOnly(bool readOnly);

// A path of the plug-in's (backslashes, letter case as Windows takes it) as a
// path of this machine's file system.
std::string CheckNativePath(const std::string& pluginPath);
