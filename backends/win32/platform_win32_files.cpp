// Files, folders, profile files and text of the OS seam on Windows.

#include <windows.h>

#include <cstring>

#include "core/platform.h"

namespace {

void CopyFindData(const WIN32_FIND_DATAA& found, PlatformFindData* data) {
    data->attributes = found.dwFileAttributes;
    std::memcpy(data->name, found.cFileName, sizeof data->name);
    data->name[sizeof data->name - 1] = '\0';
}

}  // namespace

FindHandle PlatformFindFirst(const char* pattern, PlatformFindData* data) {
    WIN32_FIND_DATAA found = {};
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) return nullptr;
    CopyFindData(found, data);
    return reinterpret_cast<FindHandle>(find);
}

bool PlatformFindNext(FindHandle find, PlatformFindData* data) {
    WIN32_FIND_DATAA found = {};
    if (!FindNextFileA(reinterpret_cast<HANDLE>(find), &found)) return false;
    CopyFindData(found, data);
    return true;
}

void PlatformFindClose(FindHandle find) {
    if (find != nullptr) FindClose(reinterpret_cast<HANDLE>(find));
}

uint32_t PlatformFileAttributes(const char* path) {
    return GetFileAttributesA(path);
}

std::FILE* PlatformOpenFile(const char* path, const char* mode) {
    return std::fopen(path, mode);
}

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

void PlatformWideToAnsi(const uint16_t* wide, char* out, int outSize) {
    if (outSize <= 0) return;
    std::memset(out, 0, size_t(outSize));
    // A text too long for the buffer fails to convert as a whole; the last
    // byte is forced to NUL in every case.
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(wide), -1, out, outSize,
                        nullptr, nullptr);
    out[outSize - 1] = '\0';
}
