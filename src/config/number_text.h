#pragma once

#include <cstddef>

// Numbers in the settings file always use "." as the decimal point, whatever
// locale the host process runs in, so neither direction goes through the C
// library's locale-dependent conversions.

// Reads one decimal number at the start of `text` after any blanks, with an
// optional sign. Gives the first character after the number, or none when the
// text does not start with a number (then `value` is untouched). A number that
// is not finite or lies beyond a million either way reads as 0.
const char* ScanFloat(const char* text, float* value);

// Writes `value` with two decimals ("%.2f" in the "C" locale) and a NUL.
// Gives the number of characters written, 0 when `size` is too small.
size_t FormatFixed2(float value, char* out, size_t size);
