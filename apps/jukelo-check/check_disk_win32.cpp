#include "apps/check/check_disk.h"

// On Windows the check calls only reading functions of the plug-in (the
// settings are read without the load that writes a missing file), and the
// plug-in's paths are the system's own.
void CheckDiskReadOnly(bool) {}

std::string CheckNativePath(const std::string& pluginPath) { return pluginPath; }
