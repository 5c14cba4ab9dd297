#pragma once

#include <string>

// A path as this machine's people write them: the plug-in builds its paths
// with Windows separators, which a report on Linux shows with '/'.
inline std::string ShownPath(std::string path) {
#ifndef _WIN32
    for (char& c : path)
        if (c == '\\') c = '/';
#endif
    return path;
}
