/*
 * Decides from the host's release code whether the plug-in must stay off, and writes the player's
 * reason and the technical detail into the caller's buffers. The supported release returns early
 * and leaves both buffers untouched.
 */
#include "core/release_refusal.h"

#include <cstdio>

#include "core/host_addresses.h"

namespace {

struct ReleaseName {
    int32_t release;
    const char* name;
};

// Release codes are what the program's marker says; players know the game's
// versions by the numbers on its box and patches.
constexpr ReleaseName ReleaseNames[] = {
    {100, "version 1.0"},
    {110, "version 1.1 (the 1.1 patch)"},
    {120, "later re-release"},
};

}  // namespace

const char* HostReleaseName(int32_t release) {
    for (const ReleaseName& entry : ReleaseNames)
        if (entry.release == release) return entry.name;
    // Callers must expect null here, as a code outside the table has no name.
    return nullptr;
}

bool HostReleaseRefusal(int32_t release, char* reason, size_t reasonSize, char* detail,
                        size_t detailSize) {
    if (release == SupportedHostRelease) return false;
    // Goes straight into %s below, so the supported release needs an entry in ReleaseNames.
    const char* needed = HostReleaseName(SupportedHostRelease);
    // Zero stands for no marker found, so the detail gives the address of the first known marker
    // instead of a found release.
    if (release == 0) {
        std::snprintf(reason, reasonSize,
                      "this game program is no version Jukelo knows; Jukelo runs on the game's "
                      "%s only. The game runs as without it",
                      needed);
        std::snprintf(detail, detailSize,
                      "no release marker of the host was found (release %d's is at 0x%06X)",
                      int(SupportedHostRelease), unsigned(HostReleaseMarkers[0].address));
        return true;
    }
    // A nonzero code missing from the table, such as 115, reads as "unknown version" here, while
    // the detail still shows the number.
    const char* found = HostReleaseName(release);
    std::snprintf(reason, reasonSize,
                  "this is the game's %s, and Jukelo runs on the game's %s only: start a %s "
                  "program of the game to play with Jukelo. The game runs as without it",
                  found != nullptr ? found : "unknown version", needed, needed);
    std::snprintf(detail, detailSize, "host release %d found; the plug-in needs release %d",
                  int(release), int(SupportedHostRelease));
    return true;
}
