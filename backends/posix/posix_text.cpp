// UTF-16 to the ANSI code page on Linux. There is no system code page here, so
// the text is converted to Windows-1252, the ANSI code page of a western
// Windows; a character it cannot hold becomes "?", its default character. No
// best-fit substitution is made (Windows would turn some letters into their
// unaccented forms); a surrogate pair is one character and gives one "?".

#include <cstring>

#include "backends/posix/posix_text.h"
#include "backends/posix/utf8_text.h"
#include "core/platform.h"

namespace {

// Code points of the bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves
// unassigned carry the C1 control of the same value, as Windows maps them.
constexpr uint16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char DefaultCharacter = '?';

char ToCp1252(uint16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == unit) return static_cast<char>(0x80 + i);
    return DefaultCharacter;
}

bool IsHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

bool IsLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

char UnicodeToCp1252(uint16_t unit) { return ToCp1252(unit); }

uint16_t Cp1252ToUnicode(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : byte;
}

void PlatformWideToAnsi(const uint16_t* wide, char* out, int outSize) {
    if (out == nullptr || outSize <= 0) return;
    std::memset(out, 0, size_t(outSize));
    if (wide == nullptr) return;
    int written = 0;
    for (const uint16_t* unit = wide; *unit != 0 && written < outSize - 1; ++unit) {
        if (IsHighSurrogate(unit[0]) && IsLowSurrogate(unit[1])) {
            out[written++] = DefaultCharacter;
            ++unit;
        } else {
            out[written++] = ToCp1252(*unit);
        }
    }
}

bool PlatformAnsiToWide(const char* ansi, uint16_t* wide, int wideSize) {
    if (wide == nullptr || wideSize <= 0) return false;
    const size_t length = std::strlen(ansi);
    if (length >= size_t(wideSize)) {
        wide[0] = 0;
        return false;
    }
    for (size_t i = 0; i <= length; ++i) wide[i] = Cp1252ToUnicode(uint8_t(ansi[i]));
    return true;
}

std::string DiskNameToAnsi(std::string_view name, bool* lossless) {
    std::string out;
    out.reserve(name.size());
    bool exact = true;
    for (size_t at = 0; at < name.size();) {
        size_t length;
        const uint32_t point = NextUtf8(name, at, &length);
        if (point == InvalidUtf8) {
            out.push_back(name[at]);
        } else {
            // Beyond 0xFFFF a character is a surrogate pair on Windows: one "?".
            const char byte = point < 0x10000 ? ToCp1252(uint16_t(point)) : DefaultCharacter;
            if (byte == DefaultCharacter && point != uint32_t(DefaultCharacter)) exact = false;
            out.push_back(byte);
        }
        at += length;
    }
    if (lossless != nullptr) *lossless = exact;
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8, bool* lossless) {
    std::string out;
    bool exact = true;
    for (size_t at = 0; at < utf8.size();) {
        size_t length;
        const uint32_t point = NextUtf8(utf8, at, &length);
        const char byte =
            point == InvalidUtf8 || point >= 0x10000 ? DefaultCharacter : ToCp1252(uint16_t(point));
        if (byte == DefaultCharacter && point != uint32_t(DefaultCharacter)) exact = false;
        out.push_back(byte);
        at += length;
    }
    *lossless = exact;
    return out;
}

std::string AnsiToDiskName(std::string_view ansi) {
    std::string out;
    for (char c : ansi) AppendUtf8(out, Cp1252ToUnicode(uint8_t(c)));
    return out;
}

uint8_t FoldCp1252(uint8_t byte) {
    if (byte >= 'a' && byte <= 'z') return uint8_t(byte - 0x20);
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return uint8_t(byte - 0x20);  // not the ÷
    switch (byte) {
        case 0x9A:
            return 0x8A;  // š
        case 0x9C:
            return 0x8C;  // œ
        case 0x9E:
            return 0x8E;  // ž
        case 0xFF:
            return 0x9F;  // ÿ
        default:
            return byte;
    }
}
