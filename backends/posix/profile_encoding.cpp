/*
 * Converts profile files between their bytes on disk and the text the profile functions search and
 * edit. Decoding picks the encoding from the first two bytes and turns UTF-16 into UTF-8, while
 * other files keep their bytes. The encoding found then has to go along with the text: names and
 * values are converted with it in both directions, and encoding uses it to put back the same mark
 * and byte order.
 */
#include "backends/posix/profile_encoding.h"

#include <cstdint>

#include "backends/posix/posix_text.h"
#include "backends/posix/utf8_text.h"

namespace {

constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

// Needs `at + 1` inside `bytes`. The casts to uint8_t keep a byte of 0x80 or more from being
// sign-extended where char is signed. Bytes 41 00 give 0x0041 in little-endian order and 0x4100 in
// big-endian.
uint16_t Unit(const std::string& bytes, size_t at, bool bigEndian) {
    const auto first = uint8_t(bytes[at]);
    const auto second = uint8_t(bytes[at + 1]);
    return bigEndian ? uint16_t(first << 8 | second) : uint16_t(second << 8 | first);
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 after its mark; an odd last byte is no character and is dropped.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    const size_t end = bytes.size() - (bytes.size() % 2);
    // Starts behind the two-byte mark, so a file holding only the mark gives empty text.
    for (size_t at = 2; at < end; at += 2) {
        uint32_t point = Unit(bytes, at, bigEndian);
        if (IsHighSurrogate(point) && at + 2 < end) {
            const uint16_t low = Unit(bytes, at + 2, bigEndian);
            if (IsLowSurrogate(low)) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        AppendUtf8(out, point);
    }
    return out;
}

void AppendUtf16(std::string* out, uint32_t unit, bool bigEndian) {
    const char high = char(unit >> 8);
    const char low = char(unit & 0xFF);
    out->push_back(bigEndian ? high : low);
    out->push_back(bigEndian ? low : high);
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t length;
        uint32_t point = NextUtf8(text, at, &length);
        at += length;
        // Replaced before the range test, so the marker for bad input is never split into
        // surrogates as if it were a character.
        if (point == InvalidUtf8) point = 0xFFFD;
        if (point >= 0x10000) {
            AppendUtf16(&out, 0xD800 + ((point - 0x10000) >> 10), bigEndian);
            AppendUtf16(&out, 0xDC00 + ((point - 0x10000) & 0x3FF), bigEndian);
        } else {
            AppendUtf16(&out, point, bigEndian);
        }
    }
    return out;
}

}  // namespace

ProfileText DecodeProfileFile(const std::string& bytes) {
    const std::string_view view = bytes;
    if (view.starts_with(Utf16LeMark)) return {ProfileEncoding::Utf16Le, Utf16ToUtf8(bytes, false)};
    if (view.starts_with(Utf16BeMark)) return {ProfileEncoding::Utf16Be, Utf16ToUtf8(bytes, true)};
    return {ProfileEncoding::Ansi, bytes};
}

std::string EncodeProfileFile(ProfileEncoding encoding, std::string_view text) {
    switch (encoding) {
        case ProfileEncoding::Ansi:
            return std::string(text);
        case ProfileEncoding::Utf16Le:
            return std::string(Utf16LeMark) + Utf8ToUtf16(text, false);
        case ProfileEncoding::Utf16Be:
            return std::string(Utf16BeMark) + Utf8ToUtf16(text, true);
    }
    return std::string(text);
}

// The result must be in the same form as the decoded text to match it: for a UTF-16 file, byte E9
// becomes the UTF-8 bytes C3 A9.
std::string AnsiToProfileText(ProfileEncoding encoding, std::string_view ansi) {
    if (encoding == ProfileEncoding::Ansi) return std::string(ansi);
    std::string out;
    for (char c : ansi) AppendUtf8(out, Cp1252ToUnicode(uint8_t(c)));
    return out;
}

// A character beyond 0xFFFF is two UTF-16 units on Windows and reads as two
// "?", as the system's conversion gives it.
std::string ProfileTextToAnsi(ProfileEncoding encoding, std::string_view text) {
    if (encoding == ProfileEncoding::Ansi) return std::string(text);
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t length;
        const uint32_t point = NextUtf8(text, at, &length);
        at += length;
        // Both tests must precede the cast to uint16_t, which would cut 0x10041 down to 0x41 and
        // yield "A".
        if (point == InvalidUtf8)
            out.push_back('?');
        else if (point >= 0x10000)
            out.append("??");
        else
            out.push_back(UnicodeToCp1252(uint16_t(point)));
    }
    return out;
}
