// The local date and time of the OS seam on Linux.

#include <ctime>

#include "core/platform.h"

void PlatformLocalDateTime(char* out, size_t size) {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    if (size == 0) return;
    out[0] = '\0';
    if (localtime_r(&now, &local) == nullptr) return;
    std::strftime(out, size, "%Y-%m-%d %H:%M:%S", &local);
}
