#pragma once

// Why the plug-in stays off on the host release it found, in the player's
// words; none on the release it runs on.

#include <cstddef>
#include <cstdint>

const char* HostReleaseRefusal(int32_t release, char* text, size_t size);
