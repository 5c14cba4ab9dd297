#include "backends/posix/profile_encoding.h"

#include <cstdint>

#include "backends/posix/posix_text.h"

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

// UTF-8 of a code point. A lone UTF-16 surrogate gets the same three-byte form
// as any other unit below 0x10000, so a UTF-16 file read and written again
// keeps it.
void AppendUtf8(std::string* out, uint32_t point) {
    if (point < 0x80) {
        out->push_back(char(point));
    } else if (point < 0x800) {
        out->push_back(char(0xC0 | (point >> 6)));
        out->push_back(char(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out->push_back(char(0xE0 | (point >> 12)));
        out->push_back(char(0x80 | ((point >> 6) & 0x3F)));
        out->push_back(char(0x80 | (point & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (point >> 18)));
        out->push_back(char(0x80 | ((point >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((point >> 6) & 0x3F)));
        out->push_back(char(0x80 | (point & 0x3F)));
    }
}

constexpr uint32_t InvalidSequence = 0xFFFFFFFF;

// The code point that starts at `at`, and how many bytes it takes; an invalid
// sequence is one byte long. Surrogates in their three-byte form are accepted
// so that what AppendUtf8 wrote reads back.
uint32_t NextUtf8(std::string_view text, size_t at, size_t* length) {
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
        return InvalidSequence;
    }
    if (at + count >= text.size()) return InvalidSequence;
    for (size_t i = 1; i <= count; ++i) {
        const auto next = uint8_t(text[at + i]);
        if ((next & 0xC0) != 0x80) return InvalidSequence;
        point = (point << 6) | (next & 0x3Fu);
    }
    if (point < minimum || point > 0x10FFFF) return InvalidSequence;
    *length = count + 1;
    return point;
}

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
    for (size_t at = 2; at < end; at += 2) {
        uint32_t point = Unit(bytes, at, bigEndian);
        if (IsHighSurrogate(point) && at + 2 < end) {
            const uint16_t low = Unit(bytes, at + 2, bigEndian);
            if (IsLowSurrogate(low)) {
                point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        AppendUtf8(&out, point);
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
        if (point == InvalidSequence) point = 0xFFFD;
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
    if (view.starts_with(Utf8Mark)) return {ProfileEncoding::Utf8, bytes.substr(Utf8Mark.size())};
    if (view.starts_with(Utf16LeMark)) return {ProfileEncoding::Utf16Le, Utf16ToUtf8(bytes, false)};
    if (view.starts_with(Utf16BeMark)) return {ProfileEncoding::Utf16Be, Utf16ToUtf8(bytes, true)};
    return {ProfileEncoding::Ansi, bytes};
}

std::string EncodeProfileFile(ProfileEncoding encoding, std::string_view text) {
    switch (encoding) {
        case ProfileEncoding::Ansi:
            return std::string(text);
        case ProfileEncoding::Utf8:
            return std::string(Utf8Mark) + std::string(text);
        case ProfileEncoding::Utf16Le:
            return std::string(Utf16LeMark) + Utf8ToUtf16(text, false);
        case ProfileEncoding::Utf16Be:
            return std::string(Utf16BeMark) + Utf8ToUtf16(text, true);
    }
    return std::string(text);
}

std::string AnsiToProfileText(ProfileEncoding encoding, std::string_view ansi) {
    if (encoding == ProfileEncoding::Ansi) return std::string(ansi);
    std::string out;
    for (char c : ansi) AppendUtf8(&out, Cp1252ToUnicode(uint8_t(c)));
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
        if (point == InvalidSequence)
            out.push_back('?');
        else if (point >= 0x10000)
            out.append("??");
        else
            out.push_back(UnicodeToCp1252(uint16_t(point)));
    }
    return out;
}
