#pragma once

// Small file helpers of the check: whole-file reads and folder listings on
// this disk, names compared as Windows compares them. Paths are text in this
// machine's own form (see check_disk.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The whole file, or none when it is not a readable plain file.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& file);

// `folder` and `name` joined with this machine's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// The last part of a path: the name of the file or folder.
std::string FileNameOf(const std::string& path);

// The folder a path lies in (empty for a bare name).
std::string ParentOf(const std::string& path);

// The plain files directly in `folder` whose names end in `suffix` (".exe"),
// without regard to letter case, sorted by name; "" lists them all. Empty
// when the folder cannot be listed.
std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& suffix);

// The sub-folders directly in `folder`, sorted by name.
std::vector<std::string> SubfoldersOf(const std::string& folder);

// Whether `name` ends in `suffix`, letter case aside.
bool NameEndsWith(const std::string& name, const std::string& suffix);

// The sub-folder of `folder` named `name` without regard to letter case.
std::optional<std::string> SubfolderNamed(const std::string& folder, const std::string& name);
