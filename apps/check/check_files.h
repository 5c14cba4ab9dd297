#pragma once

// Small file helpers of the check: whole-file reads and folder listings on
// this disk, names compared as Windows compares them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The whole file, or none when it is not a readable plain file.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& file);

// The plain files directly in `folder` named `name`, or whose names end in
// `suffix` (".exe"), without regard to letter case, sorted by name. Empty when
// the folder cannot be listed.
std::vector<std::filesystem::path> FilesNamed(const std::filesystem::path& folder,
                                              const std::string& name);
std::vector<std::filesystem::path> FilesEndingIn(const std::filesystem::path& folder,
                                                 const std::string& suffix);

// Whether `name` ends in `suffix`, letter case aside.
bool NameEndsWith(const std::string& name, const std::string& suffix);

// The sub-folder of `folder` named `name` without regard to letter case.
std::optional<std::filesystem::path> SubfolderNamed(const std::filesystem::path& folder,
                                                    const std::string& name);
