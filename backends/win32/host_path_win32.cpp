// The 8-bit path of a file a playlist names, on Windows.

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "backends/win32/wide_paths.h"
#include "core/platform.h"

namespace {

bool FitsHostPath(const char* ansi, size_t outSize) {
    return std::strlen(ansi) < PlatformMaxPath && std::strlen(ansi) < outSize;
}

}  // namespace

HostPathForm PlatformHostPathOf(const char* path, bool utf8, char* out, size_t outSize) {
    if (outSize == 0) return HostPathForm::TooLong;
    out[0] = '\0';
    WidePath wide, shortForm;
    if (wide.text == nullptr || shortForm.text == nullptr) return HostPathForm::NoShortForm;
    if (MultiByteToWideChar(utf8 ? CP_UTF8 : CP_ACP, 0, path, -1, wide.text,
                            int(WidePathCapacity)) <= 0)
        return HostPathForm::NoShortForm;
    char ansi[PlatformMaxPath + 1];
    if (ToAnsiExactly(wide.text, ansi, sizeof ansi) && FitsHostPath(ansi, outSize)) {
        std::strcpy(out, ansi);
        return HostPathForm::Whole;
    }
    if (!ToShortPath(wide.text, shortForm.text)) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? HostPathForm::Missing
                   : HostPathForm::NoShortForm;
    }
    // The short form is in ASCII wherever the volume made one; a long name
    // coming back means the volume keeps none for it.
    char shortAnsi[PlatformMaxPath + 1];
    if (std::wcslen(shortForm.text) >= PlatformMaxPath) return HostPathForm::TooLong;
    if (!ToAnsiExactly(shortForm.text, shortAnsi, sizeof shortAnsi))
        return HostPathForm::NoShortForm;
    if (!FitsHostPath(shortAnsi, outSize)) return HostPathForm::TooLong;
    std::strcpy(out, shortAnsi);
    return HostPathForm::Short;
}
