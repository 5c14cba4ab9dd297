/*
 * Assembles ID3 tags from the inside out: text bytes become frame data, frames join into a body,
 * and the body gets a header. Frame and Tag compute the right sizes and pass them to FrameWithSize
 * and TagWithDeclaredSize, which write whatever size they are given, so tests can also build tags
 * whose sizes lie.
 */
#include "tests/support/id3_builder.h"

namespace id3 {

// Seven bits go in each byte, leaving the top bit clear: 257 becomes 00 00 02 01. Bits above the
// 28th are lost.
std::string Synchsafe(uint32_t value) {
    return {char((value >> 21) & 0x7F), char((value >> 14) & 0x7F), char((value >> 7) & 0x7F),
            char(value & 0x7F)};
}

std::string BigEndian32(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string FrameWithSize(int version, const std::string& id, uint32_t size,
                          const std::string& data) {
    // Dropping the top byte leaves the three-byte size, so sizes from 2^24 up do not fit.
    if (version == 2) return id + BigEndian32(size).substr(1) + data;
    const std::string sizeBytes = version == 4 ? Synchsafe(size) : BigEndian32(size);
    return id + sizeBytes + std::string(2, '\0') + data;
}

std::string Frame(int version, const std::string& id, const std::string& data, uint16_t flags) {
    std::string frame = FrameWithSize(version, id, uint32_t(data.size()), data);
    if (version != 2) {
        // Bytes 8 and 9 follow the identifier and the size, which holds only for a four-character
        // id. Version 2 has no flag bytes, so flags are ignored there.
        frame[8] = char(flags >> 8);
        frame[9] = char(flags);
    }
    return frame;
}

std::string Text(uint8_t encoding, const std::string& bytes) {
    return std::string(1, char(encoding)) + bytes;
}

std::string Utf16Le(const std::u16string& text, bool withMark) {
    std::string bytes = withMark ? "\xFF\xFE" : "";
    // Works on code units, so a surrogate pair comes out as two units in order; u'A' gives 41 00.
    for (char16_t unit : text) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

std::string Utf16Be(const std::u16string& text, bool withMark) {
    std::string bytes = withMark ? "\xFE\xFF" : "";
    for (char16_t unit : text) {
        bytes += char(unit >> 8);
        bytes += char(unit & 0xFF);
    }
    return bytes;
}

std::string Unsynchronise(const std::string& bytes) {
    std::string out;
    for (char byte : bytes) {
        out += byte;
        if (byte == '\xFF') out += '\0';
    }
    return out;
}

std::string TagWithDeclaredSize(int version, uint32_t declaredSize, const std::string& body,
                                uint8_t flags) {
    // The zero after the version is the revision byte, added as a char because a string literal
    // would end at it. The declared size leaves out these ten header bytes.
    return std::string("ID3") + char(version) + '\0' + char(flags) + Synchsafe(declaredSize) + body;
}

std::string Tag(int version, const std::string& body, uint8_t flags, size_t padding) {
    return TagWithDeclaredSize(version, uint32_t(body.size() + padding),
                               body + std::string(padding, '\0'), flags);
}

namespace {

std::string Field(const std::string& text, char filler) {
    // Longer texts are cut to 30 bytes, which may split a multi-byte character.
    std::string field = text.substr(0, 30);
    field.resize(30, filler);
    return field;
}

}  // namespace

std::string V1(const std::string& title, const std::string& artist, const std::string& album,
               char filler) {
    // 3 + 3 * 30 + 35 makes the fixed 128 bytes.
    return "TAG" + Field(title, filler) + Field(artist, filler) + Field(album, filler) +
           std::string(35, '\0');
}

std::string FakeAudio(size_t size) {
    std::string audio(size, '\0');
    for (size_t i = 0; i < size; ++i) audio[i] = char('a' + i % 26);
    return audio;
}

}  // namespace id3
