// The game folder on the real host: the folder of the host executable, read
// from its wide module path, and the 8-bit form of it that the plug-in's
// paths are built on. The 8-bit module path reads "??" for every letter the
// system's code page lacks and ends at 260 characters, so it is not used.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/game_folder.h"
#include "core/host_game.h"
#include "core/platform.h"

namespace {

// The longest path the system hands out, with its terminator.
constexpr DWORD WidePathCapacity = 32768;
// Lifts the old length limit of the wide file functions for a drive path.
constexpr wchar_t LongPathPrefix[] = L"\\\\?\\";
constexpr size_t LongPathPrefixLength = 4;

struct GameFolder {
    bool looked;                     // looked for once, on the first ask
    wchar_t* wide;                   // ends in a separator; none = unknown
    char ansi[PlatformMaxPath + 1];  // the 8-bit form; empty = none reaches it
};

GameFolder folder;
char gamePathBuffer[261];

// Work space for a path of any length the system gives, taken from the heap
// for one look or one opened file (start-up only, never a frame): as static
// arrays these would add their size to the plug-in's file.
struct WidePath {
    wchar_t* text = static_cast<wchar_t*>(
        std::calloc(WidePathCapacity + LongPathPrefixLength, sizeof(wchar_t)));
    WidePath() = default;
    WidePath(const WidePath&) = delete;
    WidePath& operator=(const WidePath&) = delete;
    ~WidePath() { std::free(text); }
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The 8-bit form of `wide` in the system's code page, only when it turns back
// into the same text: no letter became "?" or a look-alike.
bool ToAnsiExactly(const wchar_t* wide, char* out, int size) {
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, out, size, nullptr, nullptr) <= 0) return false;
    wchar_t back[PlatformMaxPath + 1];
    if (MultiByteToWideChar(CP_ACP, 0, out, -1, back, PlatformMaxPath + 1) <= 0) return false;
    return std::wcscmp(back, wide) == 0;
}

// A drive path past the old limit is named with the prefix that lifts it.
const wchar_t* Prefixed(const wchar_t* path, wchar_t* out) {
    const bool drivePath = path[0] != L'\0' && path[1] == L':' && IsSeparator(path[2]);
    if (!drivePath || std::wcslen(path) < MAX_PATH) return path;
    std::wcscpy(out, LongPathPrefix);
    std::wcscat(out, path);
    return out;
}

// The short form of the folder, where its volume gives short names (on a
// volume without them the answer is the long form again, which the caller
// then refuses like the first).
bool ToShortForm(const wchar_t* longPath, wchar_t* out) {
    WidePath asked;
    if (asked.text == nullptr) return false;
    const wchar_t* name = Prefixed(longPath, asked.text);
    const DWORD length = GetShortPathNameW(name, out, WidePathCapacity);
    if (length == 0 || length >= WidePathCapacity) return false;
    if (std::wcsncmp(out, LongPathPrefix, LongPathPrefixLength) == 0)
        std::memmove(out, out + LongPathPrefixLength,
                     (length - LongPathPrefixLength + 1) * sizeof(wchar_t));
    const size_t size = std::wcslen(out);
    if (size == 0 || size + 2 > WidePathCapacity) return false;
    if (!IsSeparator(out[size - 1])) std::wcscat(out, L"\\");
    return true;
}

bool Fits(const char* ansi) { return GameFolderFormFits(std::strlen(ansi)); }

// The folder's full name, then its first 8-bit form that reaches it: the long
// form where the code page spells it and it leaves room for the plug-in's
// files, else the short form on the same terms.
void LookForFolder() {
    folder.looked = true;
    WidePath scratch;
    if (scratch.text == nullptr) return;
    const DWORD length = GetModuleFileNameW(nullptr, scratch.text, WidePathCapacity);
    if (length == 0 || length >= WidePathCapacity) return;
    wchar_t* lastSeparator = nullptr;
    for (wchar_t* at = scratch.text; *at != L'\0'; ++at)
        if (IsSeparator(*at)) lastSeparator = at;
    if (lastSeparator == nullptr) return;
    lastSeparator[1] = L'\0';
    const size_t size = size_t(lastSeparator - scratch.text) + 2;
    folder.wide = static_cast<wchar_t*>(std::malloc(size * sizeof(wchar_t)));
    if (folder.wide == nullptr) return;
    std::memcpy(folder.wide, scratch.text, size * sizeof(wchar_t));

    if (ToAnsiExactly(folder.wide, folder.ansi, sizeof folder.ansi) && Fits(folder.ansi)) return;
    if (ToShortForm(folder.wide, scratch.text) &&
        ToAnsiExactly(scratch.text, folder.ansi, sizeof folder.ansi) && Fits(folder.ansi))
        return;
    folder.ansi[0] = '\0';
}

const GameFolder& Folder() {
    if (!folder.looked) LookForFolder();
    return folder;
}

}  // namespace

// The folder's 8-bit form, then the relative path. A result that does not fit
// the shared buffer is refused as a whole, never cut short. Where no 8-bit
// path reaches the folder every answer is empty: the plug-in stays off then,
// and its log says why.
const char* GamePath(const char* relative) {
    const GameFolder& game = Folder();
    gamePathBuffer[0] = '\0';
    if (game.ansi[0] == '\0') return gamePathBuffer;
    const int written = std::snprintf(gamePathBuffer, sizeof gamePathBuffer, "%s%s", game.ansi,
                                      relative != nullptr ? relative : "");
    if (written < 0 || size_t(written) >= sizeof gamePathBuffer) gamePathBuffer[0] = '\0';
    return gamePathBuffer;
}

// The folder by its full wide name, so that the log reaches a folder no 8-bit
// path does.
std::FILE* PlatformOpenGameFile(const char* relative, const char* mode) {
    const GameFolder& game = Folder();
    if (game.wide == nullptr || relative == nullptr || mode == nullptr) return nullptr;
    while (*relative == '\\' || *relative == '/') ++relative;
    WidePath path, prefixed;
    if (path.text == nullptr || prefixed.text == nullptr) return nullptr;
    const size_t folderLength = std::wcslen(game.wide);
    std::wcscpy(path.text, game.wide);
    const int added = MultiByteToWideChar(CP_ACP, 0, relative, -1, path.text + folderLength,
                                          int(WidePathCapacity - folderLength));
    if (added <= 0) return nullptr;
    wchar_t wideMode[8] = {};
    for (size_t i = 0; i + 1 < sizeof wideMode / sizeof wideMode[0] && mode[i] != '\0'; ++i)
        wideMode[i] = wchar_t(static_cast<unsigned char>(mode[i]));
    return _wfopen(Prefixed(path.text, prefixed.text), wideMode);
}
