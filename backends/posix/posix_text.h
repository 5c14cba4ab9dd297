#pragma once

#include <cstdint>

// The character a byte of the ANSI code page used on Linux (Windows-1252)
// stands for.
uint16_t Cp1252ToUnicode(uint8_t byte);
// The Windows-1252 byte of a UTF-16 unit; "?" when the code page lacks it.
char UnicodeToCp1252(uint16_t unit);
