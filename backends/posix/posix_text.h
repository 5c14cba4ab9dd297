#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The character a byte of the ANSI code page used on Linux (Windows-1252)
// stands for.
uint16_t Cp1252ToUnicode(uint8_t byte);
// The Windows-1252 byte of a UTF-16 unit; "?" when the code page lacks it.
char UnicodeToCp1252(uint16_t unit);

// Names on a Linux disk are UTF-8 by custom; the plug-in meets every name in
// Windows-1252, as the Windows ANSI functions hand names out. Bytes that are
// no UTF-8 pass unchanged (a name saved in a western code page reads as it
// was meant). A character the code page lacks becomes "?", and `lossless`
// (when given) is then false: Windows could not open a file by that name.
std::string DiskNameToAnsi(std::string_view name, bool* lossless = nullptr);
// A text the plug-in holds as UTF-8 (a playlist's entry), in Windows-1252,
// as Windows converts it: a character the code page lacks, or a byte that
// is no UTF-8, becomes "?" and makes `lossless` false. Unlike a disk's name,
// such text never passes bytes through: Windows reads them as no letter.
std::string Utf8ToAnsi(std::string_view utf8, bool* lossless);
// A name the plug-in spelled, as a new name on disk.
std::string AnsiToDiskName(std::string_view ansi);
// The upper-case form of a Windows-1252 letter, as Windows compares names.
uint8_t FoldCp1252(uint8_t byte);
