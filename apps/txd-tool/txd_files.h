#pragma once

// The txd command's rules for the files it is given, apart from how its
// command line is read: inputs are regular files of a sane size, read whole
// only then; outputs never replace an input, and replace an existing file
// only when the user said so (--force).

#include <cstdint>
#include <string>
#include <vector>

// The largest input read: far above any dictionary or picture the host
// loads (a 1024 x 1024 texture with its mipmaps is under 6 MB), far below
// what would exhaust memory.
inline constexpr uintmax_t TxdMaxInputBytes = uintmax_t(128) << 20;

// False, with `error` set, when `path` names something that is not a regular
// file (a folder, a pipe, a device) or a file larger than TxdMaxInputBytes.
// A path that names nothing passes: the reader then says it cannot open it.
bool CheckTxdInput(const std::string& path, std::string& error);

// Reads a whole input file after CheckTxdInput.
bool ReadTxdInput(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// False, with `error` set, when writing `path` would replace one of
// `inputs` (never allowed), or a file that exists while `force` is off.
bool CheckTxdOutput(const std::string& path, const std::vector<std::string>& inputs, bool force,
                    std::string& error);
