// Files and attributes of the OS seam on Linux.

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "backends/posix/posix_open.h"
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
    // A file read by the path exactly as spelled is the one the case-blind
    // search would find, so only a miss pays for that search. Writing always
    // goes through it: a new file must not sit beside one that differs in case.
    if (path != nullptr && mode[0] == 'r') {
        std::string spelled = path;
        for (char& c : spelled)
            if (c == '\\') c = '/';
        if (std::FILE* file = PosixOpenRegularFile(spelled.c_str(), mode)) return file;
    }
    return PosixOpenRegularFile(ResolveHostPath(path).c_str(), mode);
}

uint32_t PlatformFileAttributes(const char* path) {
    struct stat info;
    if (::stat(ResolveHostPath(path).c_str(), &info) != 0) return InvalidFileAttributes;
    // FILE_ATTRIBUTE_NORMAL for a plain file, as Windows reports one without others.
    return S_ISDIR(info.st_mode) ? FileAttributeDirectory : 0x80;
}
