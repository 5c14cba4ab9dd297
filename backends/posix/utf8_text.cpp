/*
 * Converts between code points and UTF-8 bytes, one point per call. AppendUtf8 chooses one to four
 * bytes by the point's size; NextUtf8 takes the count from the lead byte and six bits from each
 * byte after it. A failed read still reports length 1, so a scan that steps by the length moves
 * on.
 */
#include "backends/posix/utf8_text.h"

void AppendUtf8(std::string& out, uint32_t point) {
    if (point < 0x80) {
        out.push_back(char(point));
    } else if (point < 0x800) {
        out.push_back(char(0xC0 | (point >> 6)));
        out.push_back(char(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        // 0x20AC becomes E2 82 AC.
        out.push_back(char(0xE0 | (point >> 12)));
        out.push_back(char(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(char(0x80 | (point & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (point >> 18)));
        out.push_back(char(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(char(0x80 | (point & 0x3F)));
    }
}

uint32_t NextUtf8(std::string_view text, size_t at, size_t* length) {
    // The caller keeps at below text.size().
    const auto lead = uint8_t(text[at]);
    *length = 1;
    size_t count;
    uint32_t point;
    uint32_t minimum;
    if (lead < 0x80) return lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1, point = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2, point = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3, point = lead & 0x07u, minimum = 0x10000;
    } else {
        return InvalidUtf8;
    }
    // at + count is the index of the last byte needed.
    if (at + count >= text.size()) return InvalidUtf8;
    for (size_t i = 1; i <= count; ++i) {
        const auto next = uint8_t(text[at + i]);
        if ((next & 0xC0) != 0x80) return InvalidUtf8;
        point = (point << 6) | (next & 0x3Fu);
    }
    // Rejects overlong forms: E0 80 80 gives 0, below 0x800.
    if (point < minimum || point > 0x10FFFF) return InvalidUtf8;
    *length = count + 1;
    return point;
}
