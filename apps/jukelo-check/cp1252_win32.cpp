// The Windows-1252 conversions the settings file's reader shares with the
// Linux OS layer, here by the system's own code page tables.

#include <windows.h>

#include "backends/posix/posix_text.h"

uint16_t Cp1252ToUnicode(uint8_t byte) {
    const char in = char(byte);
    wchar_t out = L'?';
    MultiByteToWideChar(1252, 0, &in, 1, &out, 1);
    return uint16_t(out);
}

char UnicodeToCp1252(uint16_t unit) {
    const wchar_t in = wchar_t(unit);
    char out = '?';
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &in, 1, &out, 1, "?", &usedDefault) != 1 ||
        usedDefault)
        return '?';
    return out;
}
