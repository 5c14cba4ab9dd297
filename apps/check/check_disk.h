#pragma once

// What the check needs of the disk beyond the plug-in's own OS seam, one
// definition per operating system. Paths are this machine's own, as text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// While set, the plug-in's OS layer refuses every write, so that nothing the
// check runs of the plug-in can change the game folder.
void CheckDiskReadOnly(bool readOnly);

// A path of the plug-in's (backslashes, letter case as Windows takes it) as a
// path of this machine's file system.
std::string CheckNativePath(const std::string& pluginPath);

// The separator this machine's paths are joined with.
extern const char CheckPathSeparator;

// One entry of a folder: a plain file or a sub-folder (anything else, such as
// a pipe or a device, is left out of a listing).
struct CheckFolderEntry {
    std::string name;
    bool folder = false;
};

// The plain files and sub-folders directly in `folder`, in no set order;
// empty when the folder cannot be listed.
std::vector<CheckFolderEntry> CheckListFolder(const std::string& folder);

bool CheckIsFolder(const std::string& path);
bool CheckIsPlainFile(const std::string& path);

// `path` as a full path, taken from the folder the program runs in; as given
// when that cannot be found.
std::string CheckFullPath(const std::string& path);

// When the file was last written, in ticks comparable only with this
// function's and CheckPlacedTime's; none when there is no such file.
std::optional<int64_t> CheckWriteTime(const std::string& path);

// The later of when the file was last written and when it was put where it
// lies: a file unpacked from a zip keeps the zip's old write time, but it came
// there at its unpacking.
std::optional<int64_t> CheckPlacedTime(const std::string& path);

// Whether the plug-in may create and replace files in `folder`, asked of the
// system; a probe, where one is needed, leaves nothing behind.
bool CheckMayWriteIn(const std::string& folder);

// Whether the file is marked read-only (Windows' attribute; here: no write
// permission for anyone, which holds even for the superuser's view).
bool CheckIsReadOnlyFile(const std::string& path);

// Where Windows keeps the writes of a program that may not write into the
// protected `folder` (a full path): the user's VirtualStore copy of it, or
// none when the folder is not protected or Windows does not redirect writes.
std::optional<std::string> CheckVirtualStoreOf(const std::string& folder);

// The name, in UTF-8 and as the disk spells it, of the one entry of the
// plug-in's folder `folder` that the plug-in knows as `name`: by its
// code-page form ("?" for each letter the code page lacks) or by its short
// name, letter case aside. None when no entry, or more than one, answers.
std::optional<std::string> CheckRealName(const std::string& folder, const std::string& name);
