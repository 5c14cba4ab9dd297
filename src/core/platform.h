#pragma once

// The OS seam: what the plug-in asks of Windows, as plain functions. Paths are
// the plug-in's own (backslashes, ANSI code page); each backend translates.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Tick count: milliseconds, unsigned 32-bit, wrapping.
uint32_t PlatformTickCount();

// Modules and symbols.
struct PlatformModuleObject;
using ModuleHandle = PlatformModuleObject*;
using ProcAddress = void (*)();                          // cast to the real signature by the caller
ModuleHandle PlatformGetModuleHandle(const char* name);  // only if already loaded
ModuleHandle PlatformLoadLibrary(const char* name);
ProcAddress PlatformGetProcAddress(ModuleHandle module, const char* name);

// Directory enumeration by pattern ("folder\*", "folder\*.mp3"), names matched
// without regard to letter case, "." and ".." reported like Windows does.
inline constexpr uint32_t FileAttributeDirectory = 0x10;
inline constexpr uint32_t InvalidFileAttributes = 0xFFFFFFFF;
inline constexpr int PlatformMaxPath = 260;

// With each entry its size and last write time, as the listing itself
// carries them (on Windows the find data), in the units of PlatformFileStamp.
// `name` is the entry's name in the code page, "?" for each letter the code
// page lacks; `nameExact` says whether it spells the name as the disk keeps
// it, so that the 8-bit file functions reach the entry by it. `shortName` is
// the entry's short (8.3) name where the volume keeps one and the name is no
// valid short name itself, else empty: the one 8-bit name that reaches an
// entry whose name is not exact.
inline constexpr int PlatformShortNameSize = 14;
struct PlatformFindData {
    uint32_t attributes;
    char name[PlatformMaxPath];
    uint64_t size;
    uint64_t writeTime;
    bool nameExact;
    char shortName[PlatformShortNameSize];
};
struct PlatformFindObject;
using FindHandle = PlatformFindObject*;  // none = could not be opened

FindHandle PlatformFindFirst(const char* pattern, PlatformFindData* data);
bool PlatformFindNext(FindHandle find, PlatformFindData* data);
void PlatformFindClose(FindHandle find);

uint32_t PlatformFileAttributes(const char* path);

// A file's size and last write time, as one cheap look at its directory entry
// (on Windows GetFileAttributesExA). The time's unit is the system's own; two
// stamps are only compared. False when the path names no file, or a folder.
struct PlatformFileStamp {
    uint64_t size;
    uint64_t writeTime;
};
bool PlatformGetFileStamp(const char* path, PlatformFileStamp* stamp);
// How many units of a stamp's write time make one second.
uint64_t PlatformFileTimeUnitsPerSecond();

// The C library's buffered files, opened by the plug-in's own path.
std::FILE* PlatformOpenFile(const char* path, const char* mode);
// Removes a file; false when it is not there or may not be removed.
bool PlatformDeleteFile(const char* path);
// Moves a file over another in one step (on Windows MoveFileExA, replacing):
// whoever reads `to` finds the old file or the new, never a part of one.
// False when the move failed; `to` is then as it was.
bool PlatformReplaceFile(const char* from, const char* to);

// A thread of the plug-in's own, for the library's disk work: runs
// `run(context)` and ends when it returns. None when the system makes no
// thread. On Windows the thread holds the plug-in's library loaded until it
// has ended, so that an unload never takes code from under it.
struct PlatformThreadObject;
using ThreadHandle = PlatformThreadObject*;
ThreadHandle PlatformStartThread(void (*run)(void* context), void* context);
// Whether the thread has ended, waiting for it at most `waitMs`
// (PlatformWaitForever: until it has). Once it answers true the handle is
// given back and may not be used again.
inline constexpr uint32_t PlatformWaitForever = 0xFFFFFFFF;
bool PlatformThreadEnded(ThreadHandle thread, uint32_t waitMs);
// Gives the handle back without waiting: the thread runs on to its end.
void PlatformLeaveThread(ThreadHandle thread);

// The local date and time, "YYYY-MM-DD HH:MM:SS", for the start-up log.
void PlatformLocalDateTime(char* out, size_t size);

// Whether this copy of the plug-in is the first in the process to ask: every
// copy of the library has globals of its own, so only the system can tell
// them that another copy came first. Asked once per copy.
bool PlatformFirstCopyInProcess();
// A file of the game folder, named relative to it (a leading separator is
// ignored) and opened through the folder's full name: on Windows its wide
// name, which reaches the folder also where no 8-bit path does and GamePath
// is empty. Null when the folder is unknown or the file cannot be opened.
std::FILE* PlatformOpenGameFile(const char* relative, const char* mode);
// Text for a debugger's output (a debug viewer on Windows): the last place
// the plug-in can still say what its log would have said when the log cannot
// be written.
void PlatformDebugText(const char* text);

// Profile (INI) access with the Windows private-profile semantics.
uint32_t PlatformProfileInt(const char* section, const char* key, int32_t fallback,
                            const char* path);
uint32_t PlatformProfileString(const char* section, const char* key, const char* fallback,
                               char* out, uint32_t outSize, const char* path);
bool PlatformWriteProfileString(const char* section, const char* key, const char* value,
                                const char* path);

// UTF-16 to the ANSI code page, unmappable characters as the code page's
// default character. Writes at most outSize - 1 bytes and a NUL.
void PlatformWideToAnsi(const uint16_t* wide, char* out, int outSize);
// The ANSI code page to UTF-16: `wide` gets the text and a 0 unit. False,
// with `wide` empty, when the text does not fit `wideSize` units.
bool PlatformAnsiToWide(const char* ansi, uint16_t* wide, int wideSize);

// The 8-bit path by which the host's sound library reaches a file a playlist
// names. `path` has backslashes and is UTF-8 when `utf8`, else in the code
// page. Whole: the code page spells it and it fits PlatformMaxPath (no disk
// access). Short: its short form, which Windows keeps for long and foreign
// names on most volumes. Otherwise nothing is written: NoShortForm where the
// volume keeps no short name for it, TooLong where even the short form passes
// the limit, Missing where the disk has no such file.
enum class HostPathForm { Whole, Short, NoShortForm, TooLong, Missing };
HostPathForm PlatformHostPathOf(const char* path, bool utf8, char* out, size_t outSize);
