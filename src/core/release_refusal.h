#pragma once

// Why the plug-in stays off on the host release it found, in the player's
// words; none on the release it runs on.

#include <cstddef>
#include <cstdint>

// The release as players know the game: "version 1.0" for release 100, and so
// on; none for a release the plug-in does not know.
const char* HostReleaseName(int32_t release);

// False on the release the plug-in runs on. Otherwise true, with the reason
// and what to do in `reason`, and the technical detail in `detail`.
bool HostReleaseRefusal(int32_t release, char* reason, size_t reasonSize, char* detail,
                        size_t detailSize);
