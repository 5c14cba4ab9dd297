// The game folder of the simulated host: its full name (UTF-8 on Linux), the
// 8-bit form the plug-in's paths are built on, chosen by the same rule as on
// Windows, and files opened by the full name.

#include <cstdio>
#include <string>
#include <vector>

#include "backends/sim/sim_game_folder.h"
#include "backends/sim/sim_host.h"
#include "core/game_folder.h"
#include "core/host_game.h"
#include "core/platform.h"

#ifndef _WIN32
#include "backends/posix/posix_short_names.h"
#include "backends/posix/posix_text.h"
#endif

namespace {

#ifndef _WIN32

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c != '/') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Windows shortens every long name of a path; this host shortens only as many
// as it must, from the deepest up: the names it makes then depend on folders
// the game owns alone, never on a shared folder above it (such as the
// temporary folder, where other programs come and go).
std::string AnsiFormOnThisDisk(const std::string& folder, bool shortNames) {
    bool exact = false;
    const std::string ansi = DiskNameToAnsi(folder, &exact);
    if (exact && GameFolderFormFits(ansi.size())) return ansi;
    if (!shortNames) return "";

    const bool rooted = !folder.empty() && folder[0] == '/';
    const std::vector<std::string> names = Components(folder);
    std::vector<std::string> form = names;
    const auto above = [&](size_t i) {
        std::string path = rooted ? "/" : "";
        for (size_t j = 0; j < i; ++j) path += names[j] + "/";
        return path;
    };
    const auto joined = [&]() {
        std::string path = rooted ? "/" : "";
        for (const std::string& name : form) path += DiskNameToAnsi(name) + "/";
        return path;
    };
    for (size_t i = 0; i < names.size(); ++i) {
        bool spelled = false;
        DiskNameToAnsi(names[i], &spelled);
        if (spelled) continue;
        form[i] = ShortNameIn(above(i), names[i]);
        if (form[i].empty()) return "";  // a folder that is not there has no short name
    }
    for (size_t i = names.size(); i-- > 0 && !GameFolderFormFits(joined().size());)
        if (form[i] == names[i]) form[i] = ShortNameIn(above(i), names[i]);
    const std::string shortened = joined();
    return GameFolderFormFits(shortened.size()) ? shortened : "";
}

#endif

}  // namespace

// Under Windows the simulated host's folder is named in the code page
// already (the portable tests' folders are plain): it is taken as it is.
std::string SimGameFolderAnsiForm(const std::string& folder, bool shortNames) {
    if (folder.empty()) return "";
#ifdef _WIN32
    (void)shortNames;
    return GameFolderFormFits(folder.size()) ? folder : "";
#else
    return AnsiFormOnThisDisk(folder, shortNames);
#endif
}

// As the product does: the folder's 8-bit form, then the relative path; a
// path that does not fit the buffer is refused whole (and counted) rather
// than cut, since a cut path names another file. Empty where no 8-bit form
// reaches the folder.
const char* GamePath(const char* relative) {
    SimHost& host = Sim();
    host.gamePathBuffer[0] = '\0';
    if (host.gameDirAnsi.empty()) return host.gamePathBuffer;
    const int written =
        std::snprintf(host.gamePathBuffer, sizeof host.gamePathBuffer, "%s%s",
                      host.gameDirAnsi.c_str(), relative != nullptr ? relative : "");
    if (written < 0 || size_t(written) >= sizeof host.gamePathBuffer) {
        ++host.gamePathFailures;
        host.gamePathBuffer[0] = '\0';
    }
    return host.gamePathBuffer;
}

// By the folder's full name, which names every folder on the disk as it is.
std::FILE* PlatformOpenGameFile(const char* relative, const char* mode) {
    const std::string& folder = Sim().gameDir;
    if (folder.empty() || relative == nullptr) return nullptr;
    while (*relative == '\\' || *relative == '/') ++relative;
    return PlatformOpenFile((folder + relative).c_str(), mode);
}
