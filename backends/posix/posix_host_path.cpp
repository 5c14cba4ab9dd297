// The 8-bit path of a file a playlist names, on Linux, with the answers
// Windows gives: the path itself where the code page spells it and it fits,
// else every step by its short name (posix_short_names.h), where the disk
// makes them.

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_short_names.h"
#include "backends/posix/posix_text.h"
#include "core/platform.h"

namespace {

bool Fits(const std::string& path, size_t outSize) {
    return path.size() < size_t(PlatformMaxPath) && path.size() < outSize;
}

HostPathForm Give(const std::string& path, HostPathForm form, char* out, size_t outSize) {
    if (!Fits(path, outSize)) return HostPathForm::TooLong;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return form;
}

// The file on this disk, each step looked up as Windows would.
std::string DiskPathOf(const char* path, bool utf8) {
    return utf8 ? ResolveUtf8Path(path) : ResolveHostPath(path);
}

// The path with its steps by their short names: every step, or only those
// the code page cannot spell; a step without one keeps its long name, as
// Windows gives it back on a volume that makes none.
HostPathForm ShortForm(const std::string& disk, bool everyStep, char* out, size_t outSize) {
    std::string shortPath;
    std::string folder = disk[0] == '/' ? "/" : ".";
    size_t at = disk[0] == '/' ? 1 : 0;
    while (at <= disk.size()) {
        size_t end = disk.find('/', at);
        if (end == std::string::npos) end = disk.size();
        const std::string step = disk.substr(at, end - at);
        at = end + 1;
        if (step.empty()) continue;
        bool whole = false;
        std::string name = DiskNameToAnsi(step, &whole);
        if (everyStep || !whole) {
            const std::string made = ShortNameIn(folder, step);
            if (!made.empty())
                name = made;
            else if (!whole)
                return HostPathForm::NoShortForm;
        }
        if (disk[0] == '/' || !shortPath.empty()) shortPath += '\\';
        shortPath += name;
        folder += (folder.back() == '/' ? "" : "/") + step;
    }
    return Give(shortPath, HostPathForm::Short, out, outSize);
}

}  // namespace

HostPathForm PlatformHostPathOf(const char* path, bool utf8, char* out, size_t outSize) {
    if (outSize == 0) return HostPathForm::TooLong;
    out[0] = '\0';
    bool lossless = true;
    // Bytes of a UTF-8 path that are no UTF-8 name no letter, as on Windows:
    // such a path is never whole, and no file on the disk has its name.
    const std::string ansi = utf8 ? Utf8ToAnsi(path, &lossless) : std::string(path);
    if (lossless && Fits(ansi, outSize)) return Give(ansi, HostPathForm::Whole, out, outSize);

    const std::string disk = DiskPathOf(path, utf8);
    struct stat info;
    if (disk.empty() || ::stat(disk.c_str(), &info) != 0) return HostPathForm::Missing;
    // First only the steps the code page cannot spell go by their short
    // names; where the path is still too long, every step does. A step that
    // keeps its own name keeps the path the same however its folder changes:
    // these short names are made afresh from the folder's entries, where
    // Windows keeps a name once made.
    HostPathForm form = ShortForm(disk, false, out, outSize);
    if (form == HostPathForm::TooLong) form = ShortForm(disk, true, out, outSize);
    return form;
}
