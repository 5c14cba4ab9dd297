#include "backends/posix/posix_paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case.
bool FindCaseless(const std::string& folder, const std::string& name, std::string* found) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return false;
    bool matched = false;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            *found = entry->d_name;
            matched = true;
            break;
        }
    }
    ::closedir(dir);
    return matched;
}

}  // namespace

std::string ResolveHostPath(const char* hostPath) {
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
        if (name != ".." && !Exists(candidate) &&
            FindCaseless(result.empty() ? "." : result, name, &actual))
            candidate = joined + actual;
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
