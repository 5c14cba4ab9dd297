#include "backends/posix/posix_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// Opened without waiting (a pipe with no writer would block), then kept only
// when it is a plain file, and switched back to ordinary blocking reads.
int OpenRegular(const char* path, int flags) {
    const int descriptor = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) return -1;
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    const int status = ::fcntl(descriptor, F_GETFL);
    if (status < 0 || ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

}  // namespace

std::FILE* PosixOpenRegularFile(const char* path, const char* mode) {
    const bool write = mode[0] == 'w';
    const bool append = mode[0] == 'a';
    // Truncated only once it is known to be a plain file.
    const int descriptor = OpenRegular(path, write    ? O_WRONLY | O_CREAT
                                             : append ? O_WRONLY | O_CREAT | O_APPEND
                                                      : O_RDONLY);
    if (descriptor < 0) return nullptr;
    if (write && ::ftruncate(descriptor, 0) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    std::FILE* file = ::fdopen(descriptor, mode);
    if (file == nullptr) ::close(descriptor);
    return file;
}

int PosixOpenRegularDescriptor(const char* path) { return OpenRegular(path, O_RDONLY); }
