#pragma once

// Windows (Vista and later) does not let an old program such as the host write
// under the protected program folders: its writes go to the same path under
// the user's %LOCALAPPDATA%\VirtualStore instead, and its reads find them
// there first.

#include <optional>
#include <string>
#include <vector>

// The VirtualStore folder for `folder` (a full path) when it lies in one of
// `protectedFolders` (letter case aside), under `localAppData`, joined with
// `separator`; none otherwise or when `localAppData` is empty.
std::optional<std::string> VirtualStorePath(const std::string& folder,
                                            const std::vector<std::string>& protectedFolders,
                                            const std::string& localAppData, char separator);
