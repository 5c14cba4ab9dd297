#include "apps/check/check_disk.h"
#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_read_only.h"

void CheckDiskReadOnly(bool readOnly) { PosixSetReadOnly(readOnly); }

std::string CheckNativePath(const std::string& pluginPath) {
    return ResolveHostPath(pluginPath.c_str());
}
