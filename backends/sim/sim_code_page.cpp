/*
 * Converts the host's 8-bit and UTF-16 text to UTF-8. Both routes end in AppendUtf8, which encodes
 * one code point at a time; 8-bit text first passes through the Windows-1252 table, UTF-16 text
 * first has its surrogate pairs joined.
 */
#include "backends/sim/sim_code_page.h"

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals its byte value.
constexpr uint16_t HighControlBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        // The lead byte carries the high bits and each following byte six more: 0xE9 becomes 0xC3
        // 0xA9.
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

uint16_t SimWindows1252ToUtf16(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return HighControlBlock[byte - 0x80];
    return byte;
}

std::string SimUtf16ToUtf8(const uint16_t* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const uint16_t* at = text; *at != 0; ++at) {
        uint32_t code = *at;
        // Looking at at[1] stays within the text: after the last unit it is the terminating zero,
        // which is no low surrogate.
        if (code >= 0xD800 && code <= 0xDBFF && at[1] >= 0xDC00 && at[1] <= 0xDFFF) {
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (at[1] - 0xDC00);
            ++at;
        }
        AppendUtf8(out, code);
    }
    return out;
}

// Every Windows-1252 character lies in the basic plane outside the
// surrogates, so each byte becomes one well-formed UTF-8 sequence.
std::string SimHostTextToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char byte : text) AppendUtf8(out, SimWindows1252ToUtf16(uint8_t(byte)));
    return out;
}
