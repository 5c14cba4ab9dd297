#include "core/release_refusal.h"

#include <cstdio>

#include "core/host_addresses.h"

const char* HostReleaseRefusal(int32_t release, char* text, size_t size) {
    if (release == SupportedHostRelease) return nullptr;
    if (release == 0)
        return "no host release the plug-in knows was found in this program: it stays off; the "
               "game is not affected";
    std::snprintf(text, size,
                  "found release %d; the device runs on release %d only; the game is not affected",
                  int(release), int(SupportedHostRelease));
    return text;
}
