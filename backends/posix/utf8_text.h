#pragma once

// UTF-8 as the Linux OS layer meets it: in file names on disk and in profile
// files saved as Unicode.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t InvalidUtf8 = 0xFFFFFFFF;

// A lone UTF-16 surrogate gets the same three-byte form as any other unit
// below 0x10000, so a UTF-16 text converted and converted back keeps it.
void AppendUtf8(std::string& out, uint32_t point);

// The code point that starts at `at`, and how many bytes it takes; an invalid
// sequence gives InvalidUtf8 and is one byte long. Surrogates in their
// three-byte form are accepted so that what AppendUtf8 wrote reads back.
uint32_t NextUtf8(std::string_view text, size_t at, size_t* length);
