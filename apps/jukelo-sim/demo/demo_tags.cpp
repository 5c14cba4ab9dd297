/*
 * Builds ID3 tag bytes as strings for a caller to join around the audio. UTF-8 text is split into
 * code points, encoded again as Latin-1 or UTF-16, and wrapped in frames under a tag header or in
 * fixed-width fields. A kind fills the prefix or the suffix but not both, so the caller can add
 * the two without looking at the kind.
 */
#include "apps/jukelo-sim/demo/demo_tags.h"

#include <cstdint>
#include <vector>

namespace {

// UTF-8 to code points; the demo's texts are well formed.
std::vector<uint32_t> CodePoints(const std::string& utf8) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t lead = uint8_t(utf8[i]);
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For C3
        // A9 one byte follows: C3 gives 3, and (3 << 6) | 0x29 is E9, an e with an acute accent.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        uint32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        // Stepping past the lead byte here is what moves the outer loop on.
        for (++i; extra > 0 && i < utf8.size(); --extra, ++i)
            point = (point << 6) | (uint8_t(utf8[i]) & 0x3F);
        points.push_back(point);
    }
    return points;
}

std::string Latin1(const std::string& utf8) {
    std::string out;
    for (uint32_t point : CodePoints(utf8)) out += point < 256 ? char(point) : '?';
    return out;
}

std::string Utf16LittleEndianWithMark(const std::string& utf8) {
    // The mark counts as part of the frame body, so it is in the frame size too.
    std::string out = "\xFF\xFE";
    for (uint32_t point : CodePoints(utf8)) {
        if (point > 0xFFFF) point = '?';  // the demo's texts stay in the basic plane
        out += char(point & 0xFF);
        out += char(point >> 8);
    }
    return out;
}

std::string BigEndian32(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// Seven bits a byte, so that no size byte can look like the start of MPEG audio: 200 becomes 0, 0,
// 1, 72. Holds values below 2^28.
std::string Synchsafe32(uint32_t value) {
    return {char((value >> 21) & 0x7F), char((value >> 14) & 0x7F), char((value >> 7) & 0x7F),
            char(value & 0x7F)};
}

std::string TextFrame(const char* id, const std::string& utf8, bool utf16, bool version4) {
    // An empty text leaves its frame out altogether.
    if (utf8.empty()) return "";
    // The first byte names the encoding: 1 for UTF-16 with a mark, 0 for Latin-1.
    const std::string body = utf16 ? std::string(1, '\x01') + Utf16LittleEndianWithMark(utf8)
                                   : std::string(1, '\x00') + Latin1(utf8);
    const uint32_t size = uint32_t(body.size());
    // The size leaves out the ten-byte frame header. Both size forms agree below 128 and differ
    // from there on.
    return std::string(id, 4) + (version4 ? Synchsafe32(size) : BigEndian32(size)) +
           std::string(2, '\0') + body;
}

std::string Id3v2(const DemoTagText& text, bool utf16, bool version4) {
    const std::string frames = TextFrame("TIT2", text.title, utf16, version4) +
                               TextFrame("TPE1", text.artist, utf16, version4) +
                               TextFrame("TALB", text.album, utf16, version4);
    // A little padding after the frames, as taggers leave it.
    const std::string body = frames + std::string(32, '\0');
    // This size is synchsafe in both versions and counts frames and padding, but not the ten
    // header bytes.
    return std::string("ID3") + char(version4 ? 4 : 3) + '\0' + '\0' +
           Synchsafe32(uint32_t(body.size())) + body;
}

std::string Id3v1Field(const std::string& utf8, size_t size) {
    // Cutting after the conversion means one byte per character, so none is split.
    std::string field = Latin1(utf8).substr(0, size);
    field.resize(size, '\0');
    return field;
}

}  // namespace

std::string DemoTagPrefix(DemoTagKind kind, const DemoTagText& text) {
    switch (kind) {
        case DemoTagKind::Id3v23Latin1:
            return Id3v2(text, false, false);
        case DemoTagKind::Id3v23Utf16:
            return Id3v2(text, true, false);
        case DemoTagKind::Id3v24:
            return Id3v2(text, false, true);
        case DemoTagKind::Id3v1Only:
        case DemoTagKind::None:
            break;
    }
    return "";
}

std::string DemoTagSuffix(DemoTagKind kind, const DemoTagText& text) {
    // The fields must add up to 128 bytes, as readers look for TAG that far from the end: 3 + 4 *
    // 30 + 4 + 1.
    if (kind != DemoTagKind::Id3v1Only) return "";
    // TAG, title 30, artist 30, album 30, year 4, comment 30, genre 1.
    return "TAG" + Id3v1Field(text.title, 30) + Id3v1Field(text.artist, 30) +
           Id3v1Field(text.album, 30) + "2024" + Id3v1Field("jukelo demo", 30) + char(255);
}
