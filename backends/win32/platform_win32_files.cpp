// Files, folders, profile files and text of the OS seam on Windows.

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "backends/win32/wide_paths.h"
#include "core/platform.h"

namespace {

// The listing is read in wide names, so that a name the code page cannot
// spell is known as such (the 8-bit find functions hand out a look-alike
// that names no file) and comes with its short name.
void CopyFindData(const WIN32_FIND_DATAW& found, PlatformFindData* data) {
    data->attributes = found.dwFileAttributes;
    data->nameExact = ToAnsiExactly(found.cFileName, data->name, sizeof data->name);
    if (!data->nameExact)
        PlatformWideToAnsi(reinterpret_cast<const uint16_t*>(found.cFileName), data->name,
                           sizeof data->name);
    if (!ToAnsiExactly(found.cAlternateFileName, data->shortName, sizeof data->shortName))
        data->shortName[0] = '\0';
    data->size = uint64_t(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    data->writeTime =
        uint64_t(found.ftLastWriteTime.dwHighDateTime) << 32 | found.ftLastWriteTime.dwLowDateTime;
}

}  // namespace

FindHandle PlatformFindFirst(const char* pattern, PlatformFindData* data) {
    // An 8-bit pattern has at most as many UTF-16 units as bytes.
    wchar_t widePattern[PlatformMaxPath + 16];
    if (MultiByteToWideChar(CP_ACP, 0, pattern, -1, widePattern, PlatformMaxPath + 16) <= 0)
        return nullptr;
    WIN32_FIND_DATAW found = {};
    HANDLE find = FindFirstFileW(widePattern, &found);
    if (find == INVALID_HANDLE_VALUE) return nullptr;
    CopyFindData(found, data);
    return reinterpret_cast<FindHandle>(find);
}

bool PlatformFindNext(FindHandle find, PlatformFindData* data) {
    WIN32_FIND_DATAW found = {};
    if (!FindNextFileW(reinterpret_cast<HANDLE>(find), &found)) return false;
    CopyFindData(found, data);
    return true;
}

void PlatformFindClose(FindHandle find) {
    if (find != nullptr) FindClose(reinterpret_cast<HANDLE>(find));
}

uint32_t PlatformFileAttributes(const char* path) { return GetFileAttributesA(path); }

// A file time counts hundreds of nanoseconds.
uint64_t PlatformFileTimeUnitsPerSecond() { return 10000000u; }

bool PlatformGetFileStamp(const char* path, PlatformFileStamp* stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    stamp->size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    stamp->writeTime =
        uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

std::FILE* PlatformOpenFile(const char* path, const char* mode) { return std::fopen(path, mode); }

uint32_t PlatformProfileInt(const char* section, const char* key, int32_t fallback,
                            const char* path) {
    return GetPrivateProfileIntA(section, key, fallback, path);
}

uint32_t PlatformProfileString(const char* section, const char* key, const char* fallback,
                               char* out, uint32_t outSize, const char* path) {
    return GetPrivateProfileStringA(section, key, fallback, out, outSize, path);
}

bool PlatformWriteProfileString(const char* section, const char* key, const char* value,
                                const char* path) {
    return WritePrivateProfileStringA(section, key, value, path) != 0;
}

// One character at a time, so that the result is the same on every Windows
// (and Wine) and on Linux: a character beyond 0xFFFF (a surrogate pair) gives
// one "?", not one per half; a character the code page lacks gives "?", never
// a look-alike letter (no best fit); a text too long for the buffer is cut.
// The last byte is NUL in every case.
void PlatformWideToAnsi(const uint16_t* wide, char* out, int outSize) {
    if (out == nullptr || outSize <= 0) return;
    std::memset(out, 0, size_t(outSize));
    if (wide == nullptr) return;
    int written = 0;
    for (const uint16_t* unit = wide; *unit != 0; ++unit) {
        char bytes[8] = {'?'};
        int length = 1;
        const bool pair =
            unit[0] >= 0xD800 && unit[0] <= 0xDBFF && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF;
        if (pair) {
            ++unit;
        } else {
            const int converted = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS,
                                                      reinterpret_cast<const wchar_t*>(unit), 1,
                                                      bytes, sizeof bytes, nullptr, nullptr);
            if (converted > 0) length = converted;
        }
        if (written + length > outSize - 1) break;
        std::memcpy(out + written, bytes, size_t(length));
        written += length;
    }
}

bool PlatformDeleteFile(const char* path) { return DeleteFileA(path) != 0; }

bool PlatformReplaceFile(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void PlatformLocalDateTime(char* out, size_t size) {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    std::snprintf(out, size, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(now.wYear),
                  unsigned(now.wMonth), unsigned(now.wDay), unsigned(now.wHour),
                  unsigned(now.wMinute), unsigned(now.wSecond));
}

bool PlatformAnsiToWide(const char* ansi, uint16_t* wide, int wideSize) {
    if (wide == nullptr || wideSize <= 0) return false;
    wide[0] = 0;
    if (MultiByteToWideChar(CP_ACP, 0, ansi, -1, reinterpret_cast<wchar_t*>(wide), wideSize) > 0)
        return true;
    wide[0] = 0;
    return false;
}
