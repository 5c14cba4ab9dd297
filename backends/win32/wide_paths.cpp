/*
 * Converts wide paths to the 8-bit code page without loss and finds their short forms. ToShortPath
 * borrows a heap buffer from WidePath, which Prefixed fills when the path is long.
 */
#include "backends/win32/wide_paths.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/platform.h"

WidePath::WidePath()
    : text(static_cast<wchar_t*>(
          std::calloc(WidePathCapacity + LongPathPrefixLength, sizeof(wchar_t)))) {}

WidePath::~WidePath() { std::free(text); }

bool IsWideSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Converting back exposes a substituted character, since the text then differs; a name too long
// for either buffer fails too.
bool ToAnsiExactly(const wchar_t* wide, char* out, int size) {
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, out, size, nullptr, nullptr) <= 0) return false;
    wchar_t back[PlatformMaxPath + 1];
    if (MultiByteToWideChar(CP_ACP, 0, out, -1, back, PlatformMaxPath + 1) <= 0) return false;
    return std::wcscmp(back, wide) == 0;
}

const wchar_t* Prefixed(const wchar_t* path, wchar_t* out) {
    const bool drivePath = path[0] != L'\0' && path[1] == L':' && IsWideSeparator(path[2]);
    // Relative and network paths pass unchanged, as do drive paths under MAX_PATH; the result is
    // then path itself, not out.
    if (!drivePath || std::wcslen(path) < MAX_PATH) return path;
    std::wcscpy(out, LongPathPrefix);
    std::wcscat(out, path);
    return out;
}

bool ToShortPath(const wchar_t* longPath, wchar_t* out) {
    WidePath asked;
    if (asked.text == nullptr) return false;
    const wchar_t* name = Prefixed(longPath, asked.text);
    const DWORD length = GetShortPathNameW(name, out, WidePathCapacity);
    // A length at or above the capacity is the size needed, not a result.
    if (length == 0 || length >= WidePathCapacity) return false;
    // The + 1 moves the terminator along.
    if (std::wcsncmp(out, LongPathPrefix, LongPathPrefixLength) == 0)
        std::memmove(out, out + LongPathPrefixLength,
                     (length - LongPathPrefixLength + 1) * sizeof(wchar_t));
    return out[0] != L'\0';
}
