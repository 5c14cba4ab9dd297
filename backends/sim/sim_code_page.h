#pragma once

// Text conversions of the simulated host: its 8-bit text is Windows-1252.

#include <cstdint>
#include <string>
#include <string_view>

// The UTF-16 unit of one Windows-1252 byte. The five bytes the code page
// leaves undefined keep their own value, as Windows converts them.
uint16_t SimWindows1252ToUtf16(uint8_t byte);

// UTF-8 of a NUL-terminated UTF-16 text (for the recorder). A lone surrogate
// is written as its own three-byte form rather than dropped.
std::string SimUtf16ToUtf8(const uint16_t* text);

// UTF-8 of the host's 8-bit text, each byte read as Windows-1252: the one
// reading of the plug-in's names, paths and tags wherever the simulated host
// shows them as text (reports, state files). The result is always valid
// UTF-8, whatever the bytes.
std::string SimHostTextToUtf8(std::string_view text);
