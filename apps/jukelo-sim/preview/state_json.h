#pragma once

// The player's state as JSON, for scripts, tests and bug reports.

#include <string>

std::string PlayerStateJson();
// False when the file cannot be written.
bool WritePlayerStateJson(const std::string& path);
