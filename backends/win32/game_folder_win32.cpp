// The game folder on the real host: the folder of the host executable, read
// from its wide module path, and the 8-bit form of it that the plug-in's
// paths are built on. The 8-bit module path reads "??" for every letter the
// system's code page lacks and ends at 260 characters, so it is not used.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "backends/win32/wide_paths.h"
#include "core/game_folder.h"
#include "core/host_game.h"
#include "core/platform.h"

namespace {

struct GameFolder {
    bool looked;                     // looked for once, on the first ask
    wchar_t* wide;                   // ends in a separator; none = unknown
    char ansi[PlatformMaxPath + 1];  // the 8-bit form; empty = none reaches it
};

GameFolder folder;
char gamePathBuffer[261];

// The short form of the folder, ending in a separator.
bool ToShortForm(const wchar_t* longPath, wchar_t* out) {
    if (!ToShortPath(longPath, out)) return false;
    const size_t size = std::wcslen(out);
    if (size + 2 > WidePathCapacity) return false;
    if (!IsWideSeparator(out[size - 1])) std::wcscat(out, L"\\");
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
        if (IsWideSeparator(*at)) lastSeparator = at;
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
