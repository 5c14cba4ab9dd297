#include "backends/posix/posix_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <string_view>

#include "backends/posix/posix_short_names.h"
#include "backends/posix/posix_text.h"

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Names equal as Windows compares them: letter case aside.
bool SameAnsiName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCp1252(uint8_t(a[i])) != FoldCp1252(uint8_t(b[i]))) return false;
    return true;
}

// The entry of `folder` that the plug-in's `name` stands for: the one whose
// name reads as it, letter case aside. A name the code page cannot spell
// matches nothing: Windows cannot open such a file by an ANSI name either.
bool FindAnsiName(const std::string& folder, const std::string& name, std::string* found) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return false;
    bool matched = false;
    while (dirent* entry = ::readdir(dir)) {
        bool lossless = false;
        if (SameAnsiName(DiskNameToAnsi(entry->d_name, &lossless), name) && lossless) {
            *found = entry->d_name;
            matched = true;
            break;
        }
    }
    ::closedir(dir);
    return matched;
}

// `utf8`: the path's names are UTF-8, else Windows-1252.
std::string ResolvePath(const char* hostPath, bool utf8) {
    std::string result;
    std::string component;
    const std::string path = hostPath == nullptr ? "" : hostPath;
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) result = "/";

    auto append = [&](const std::string& name) {
        if (name.empty() || name == ".") return;
        std::string joined = result;
        if (!joined.empty() && joined.back() != '/') joined += '/';
        std::string candidate = joined + name;
        std::string actual;
        if (name != ".." && !Exists(candidate)) {
            // Most names on the disk are the UTF-8 form of the plug-in's
            // spelling; only other spellings need a look through the folder.
            // A name that is not there yet gets the form it will be created in.
            bool spelled = true;
            const std::string ansi = utf8 ? Utf8ToAnsi(name, &spelled) : name;
            const std::string disk = joined + (utf8 ? name : AnsiToDiskName(name));
            if (Exists(disk))
                candidate = disk;
            else if (spelled && FindAnsiName(result.empty() ? "." : result, ansi, &actual))
                candidate = joined + actual;
            else if (FindByShortName(result.empty() ? "." : result, name, &actual))
                candidate = joined + actual;
            else
                candidate = disk;
        }
        result = candidate;
    };

    for (char c : path) {
        if (c == '/' || c == '\\') {
            append(component);
            component.clear();
        } else {
            component += c;
        }
    }
    append(component);
    return result;
}

}  // namespace

std::string ResolveHostPath(const char* hostPath) { return ResolvePath(hostPath, false); }

std::string ResolveUtf8Path(const char* utf8Path) { return ResolvePath(utf8Path, true); }
