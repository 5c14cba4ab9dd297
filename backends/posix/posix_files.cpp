// Files and attributes of the OS seam on Linux.

#include <sys/stat.h>

#include <cstring>

#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_read_only.h"
#include "core/platform.h"

namespace {

bool ReadOnly = false;

}  // namespace

void PosixSetReadOnly(bool readOnly) { ReadOnly = readOnly; }

bool PosixIsReadOnly() { return ReadOnly; }

std::FILE* PlatformOpenFile(const char* path, const char* mode) {
    if (ReadOnly && mode != nullptr && std::strpbrk(mode, "wa+") != nullptr) return nullptr;
    return std::fopen(ResolveHostPath(path).c_str(), mode);
}

uint32_t PlatformFileAttributes(const char* path) {
    struct stat info;
    if (::stat(ResolveHostPath(path).c_str(), &info) != 0) return InvalidFileAttributes;
    // FILE_ATTRIBUTE_NORMAL for a plain file, as Windows reports one without others.
    return S_ISDIR(info.st_mode) ? FileAttributeDirectory : 0x80;
}
