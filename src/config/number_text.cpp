#include "config/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

// A million virtual-screen units: far beyond any screen (the virtual screen is
// 640 units wide), yet small enough that scaled to the largest screen, summed
// with other values or turned into whole pixels it stays well in range.
constexpr float LayoutLimit = 1e6f;

// The blanks the C library's number scanning skips.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

const char* ScanFloat(const char* text, float* value) {
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // from_chars takes no sign of its own besides "-", which must not follow
    // the one just read.
    if (*text == '+' || *text == '-') return nullptr;
    float number = 0.0f;
    const std::from_chars_result result =
        std::from_chars(text, text + std::strlen(text), number, std::chars_format::general);
    if (result.ptr == text) return nullptr;
    // Every number read is a layout value, which must stay finite through
    // every scaling and sum the display makes. A number too large or too small
    // for a float, an infinity, a not-a-number or a magnitude beyond
    // LayoutLimit still counts as a number, but reads as 0.
    if (result.ec == std::errc::result_out_of_range || !(std::fabs(number) <= LayoutLimit))
        number = 0.0f;
    *value = negative ? -number : number;
    return result.ptr;
}

size_t FormatFixed2(float value, char* out, size_t size) {
    if (size == 0) return 0;
    const std::to_chars_result result =
        std::to_chars(out, out + size - 1, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc{}) {
        out[0] = '\0';
        return 0;
    }
    *result.ptr = '\0';
    return size_t(result.ptr - out);
}
