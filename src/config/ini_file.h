#pragma once

#include <cstddef>
#include <cstdint>

#include "config/settings.h"
#include "core/platform.h"

// One settings file by its full path. Every operation opens the file for its
// one access and closes it again: nothing read survives between operations,
// so each read sees the file as it is on disk now.
struct IniFile {
    // Copies the path. A path that is empty or too long names no file, and
    // every operation on it then quietly does nothing.
    explicit IniFile(const char* fullPath);

    // An existing file, not a directory.
    bool Exists() const;

    int32_t ReadInt(const char* section, const char* key, int32_t fallback) const;
    // A key code: a number as ReadInt reads it, or a key's name (ReadKeyName).
    int32_t ReadKeyCode(const char* section, const char* key, int32_t fallback) const;
    float ReadFloat(const char* section, const char* key, float fallback) const;
    Vec2 ReadVec2(const char* section, const char* key, Vec2 fallback) const;
    Rect ReadRect(const char* section, const char* key, Rect fallback) const;

    void WriteInt(const char* section, const char* key, int32_t value) const;
    void WriteFloat(const char* section, const char* key, float value) const;
    void WriteVec2(const char* section, const char* key, Vec2 value) const;
    void WriteRect(const char* section, const char* key, Rect value) const;

    // Rewrites the file with `header` on top. Earlier comment lines are
    // dropped and every section but the first gets an empty line before it.
    // With `note`, each KEY=value line gets the comment line `note` writes
    // for it (none when it writes an empty text) just above it.
    using KeyNote = void (*)(const char* section, const char* key, char* out, size_t size);
    void PrependHeader(const char* header, KeyNote note = nullptr) const;

    char path[PlatformMaxPath + 1];
};

// For tests only: `hook` runs once, with `context`, right after the
// `afterReads`-th key read from now (1 = the first), so that a test can change
// the file while a load reads its keys. The plug-in never sets it.
using IniReadHook = void (*)(void* context);
void SetIniReadHookForTests(uint32_t afterReads, IniReadHook hook, void* context);
