/*
 * Splits the raw bytes of a settings file into lines and decides what each line is to the profile
 * reader. TakeFileByte settles the encoding, TakeUnit turns UTF-16 into UTF-8, TakeByte gathers a
 * line, and EndLine has Judge classify it before handing it to the visitor. All state lives in the
 * SettingsLineWalk, so pieces may break anywhere, even between CR and LF or inside a UTF-16 unit.
 * Call StartSettingsLines first, then FeedSettingsLines as often as needed, then EndSettingsLines
 * once.
 */
#include "config/settings_lines.h"

#include <cstdio>
#include <cstring>


namespace {

// Both places are negative, so that `place >= 0` means the walk stands in a section whose keys are
// read.
constexpr int AboveAnySection = -1;
constexpr int PassedSection = -2;

constexpr unsigned char Utf8Mark[3] = {0xEF, 0xBB, 0xBF};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Letter case aside; the plug-in's names are ASCII.
bool SameName(const char* a, size_t size, const char* name) {
    // `a` is not NUL-ended but `name` is, so the test for its end stops the loop before it reads
    // past a shorter name.
    for (size_t i = 0; i < size; ++i)
        if (name[i] == '\0' || Upper(a[i]) != Upper(name[i])) return false;
    // Refuses a mere beginning of a name: "LINE" matches four letters of "LINE_GAP", but name[4]
    // is "_" and not the end.
    return name[size] == '\0';
}

// [begin, end) without blanks at either end.
void Trim(const char*& begin, const char*& end) {
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
}

// The index of the plug-in's section of that name (its place in the order of
// first appearance in the settings table), or -1.
int SectionIndex(const char* name, size_t size) {
    // Counts up each time the section differs from that of the row before. With the present table
    // KEYBINDS is 0, LIST_UI 1, COMMON_UI 2 and STATION_UI 3, so "common_ui" gives 2.
    int index = -1;
    const char* last = nullptr;
    for (const SettingKey& key : SettingKeys) {
        if (last == nullptr || std::strcmp(last, key.section) != 0) {
            ++index;
            last = key.section;
        }
        if (SameName(name, size, key.section)) return index;
    }
    return -1;
}

// The inverse of SectionIndex. It must count in the same way, or KeyIndex would look for keys in
// the wrong section.
const char* SectionName(int index) {
    int at = -1;
    const char* last = nullptr;
    for (const SettingKey& key : SettingKeys) {
        if (last == nullptr || std::strcmp(last, key.section) != 0) {
            ++at;
            last = key.section;
        }
        if (at == index) return key.section;
    }
    return "";
}

// A key counts only in its own section: ITEM_PADDING_X under LIST_UI gives -1, because its row
// belongs to COMMON_UI. The result is an index into SettingKeys, which also serves as the bit in
// keysSeen and the slot in keyLine.
int KeyIndex(int section, const char* name, size_t size) {
    const char* sectionName = SectionName(section);
    for (int i = 0; i < SettingCount; ++i)
        if (std::strcmp(SettingKeys[i].section, sectionName) == 0 &&
            SameName(name, size, SettingKeys[i].key))
            return i;
    return -1;
}

// Keeps at most 15 characters and the NUL; a longer name is cut, which matters only for unknown
// sections, as the plug-in's own names are shorter.
void CopyName(char (&out)[16], const char* name, size_t size) {
    if (size >= sizeof out) size = sizeof out - 1;
    std::memcpy(out, name, size);
    out[size] = '\0';
}

// What a line that starts with "[" is to the reader.
enum class Bracket { None, Section, LongSection };

// Whether [begin, end) is a section line, and its name when the closing
// bracket lies within the kept bytes. A name too long to be kept is no name
// of the plug-in's.
Bracket SectionLine(const char* begin, const char* end, bool closedBeyond, const char** name,
                    size_t* size) {
    if (begin == end || *begin != '[') return Bracket::None;
    // The first "]" closes the name and the rest of the line is ignored, so "[ LIST_UI ] x" names
    // LIST_UI.
    const char* close = static_cast<const char*>(std::memchr(begin, ']', size_t(end - begin)));
    if (close == nullptr) return closedBeyond ? Bracket::LongSection : Bracket::None;
    const char* nameBegin = begin + 1;
    const char* nameEnd = close;
    Trim(nameBegin, nameEnd);
    *name = nameBegin;
    *size = size_t(nameEnd - nameBegin);
    return Bracket::Section;
}

// The order of the tests decides the kind. Comments come before the place, so they stay comments
// under a passed section; section lines come before it too, since they are what ends a passed
// section. `first` is set only for a repeated key, and `key` only once a key name has been looked
// up.
SettingsLineKind Judge(SettingsLineWalk& walk, const char* text, size_t size, uint32_t* first,
                       int* key) {
    const char* begin = text;
    const char* end = text + size;
    Trim(begin, end);
    if (begin == end) return SettingsLineKind::Blank;

    // The three mark bytes were kept as text and are no blanks, so they still stand at `begin` and
    // can be skipped by count.
    if (walk.number == 1 && walk.utf8Mark) {
        // The mark is text of the line to the reader: a comment behind it
        // stays harmless, a section behind it is lost.
        const char* rest = begin + 3;
        const char* restEnd = end;
        Trim(rest, restEnd);
        if (rest == restEnd) return SettingsLineKind::Blank;
        if (*rest == ';' || *rest == '#') return SettingsLineKind::Comment;
        const char* name = nullptr;
        size_t nameSize = 0;
        const Bracket bracket = SectionLine(rest, restEnd, walk.closedBeyond, &name, &nameSize);
        if (bracket == Bracket::None) return SettingsLineKind::AboveSections;
        // Only the name is noted. `place` and `sectionsSeen` stay as they were, so lines below are
        // judged AboveSections until a section line follows, and a later section of the same name
        // still counts as the first.
        if (bracket == Bracket::Section && SectionIndex(name, nameSize) >= 0) {
            walk.markHidesSection = true;
            CopyName(walk.hiddenSection, name, nameSize);
        }
        return SettingsLineKind::MarkedSection;
    }

    if (*begin == ';' || *begin == '#') return SettingsLineKind::Comment;

    // Gives CopyName a valid pointer for its copy of 0 bytes when the section is a LongSection and
    // SectionLine sets no name.
    const char* name = begin + 1;
    size_t nameSize = 0;
    const Bracket bracket = SectionLine(begin, end, walk.closedBeyond, &name, &nameSize);
    if (bracket != Bracket::None) {
        const int index = bracket == Bracket::Section ? SectionIndex(name, nameSize) : -1;
        CopyName(walk.section, name, bracket == Bracket::Section ? nameSize : 0);
        if (index < 0) {
            walk.place = PassedSection;
            return SettingsLineKind::UnknownSection;
        }
        // One bit per section index: COMMON_UI, index 2, is bit value 4.
        if (walk.sectionsSeen & (1u << index)) {
            walk.place = PassedSection;
            return SettingsLineKind::RepeatedSection;
        }
        walk.sectionsSeen |= 1u << index;
        walk.place = index;
        return SettingsLineKind::Section;
    }

    if (walk.place == AboveAnySection) return SettingsLineKind::AboveSections;
    if (walk.place == PassedSection) return SettingsLineKind::InPassedSection;
    if (*begin == '[') return SettingsLineKind::UnclosedSection;

    const char* equals = static_cast<const char*>(std::memchr(begin, '=', size_t(end - begin)));
    const bool hasValue = equals != nullptr || walk.equalsBeyond;
    // A name that runs past the kept bytes is longer than any of the plug-in's.
    if (equals == nullptr && walk.cut) return SettingsLineKind::UnknownKey;
    // Without "=" the whole line is taken as the name.
    const char* nameEnd = equals != nullptr ? equals : end;
    const char* nameBegin = begin;
    Trim(nameBegin, nameEnd);
    *key = KeyIndex(walk.place, nameBegin, size_t(nameEnd - nameBegin));
    if (*key < 0) return SettingsLineKind::UnknownKey;
    if (walk.keysSeen & (1u << *key)) {
        *first = walk.keyLine[*key];
        return SettingsLineKind::RepeatedKey;
    }
    // Marked before the value is considered, so a first "LINE_GAP" without "=" claims the key and
    // a later "LINE_GAP=12" is a RepeatedKey. LINE_GAP is row 14, so its bit is 0x4000. The 32
    // settings fill this 32-bit mask exactly; one more would need a wider type.
    walk.keysSeen |= 1u << *key;
    walk.keyLine[*key] = walk.number;
    return hasValue ? SettingsLineKind::Setting : SettingsLineKind::SettingWithoutValue;
}

void EndLine(SettingsLineWalk& walk) {
    ++walk.number;
    size_t size = walk.kept;
    // The end of a cut line was not kept, so blanks at the end of its text lie inside the line and
    // stay.
    if (!walk.cut)
        while (size > 0 && IsBlank(walk.text[size - 1])) --size;
    walk.text[size] = '\0';
    uint32_t first = 0;
    int key = -1;
    const SettingsLineKind kind = Judge(walk, walk.text, size, &first, &key);
    if (walk.visit != nullptr) {
        // `place` alone can't tell here, as it is negative both above any section and under a
        // passed one; the kind separates the two.
        const bool inSection = walk.place >= 0 || kind == SettingsLineKind::UnknownSection ||
                               kind == SettingsLineKind::RepeatedSection ||
                               kind == SettingsLineKind::InPassedSection;
        const SettingsLine line = {walk.number,
                                   kind,
                                   walk.text,
                                   walk.cut,
                                   inSection ? walk.section : "",
                                   key >= 0 ? &SettingKeys[key] : nullptr,
                                   first};
        walk.visit(line, walk.context);
    }
    // Only the state of the line is cleared; place, section and the seen masks carry over to the
    // next line.
    walk.kept = 0;
    walk.cut = false;
    walk.closedBeyond = false;
    walk.equalsBeyond = false;
}

// One byte of text (UTF-8 for a Unicode file).
void TakeByte(SettingsLineWalk& walk, char c) {
    // CR has already ended the line, so its LF must not end another. The flag is cleared here,
    // which makes CR LF CR LF two lines, while LF CR also ends two.
    if (c == '\n' && walk.lastWasCr) {
        walk.lastWasCr = false;  // the second half of CR LF
        return;
    }
    walk.lastWasCr = c == '\r';
    if (c == '\r' || c == '\n') {
        EndLine(walk);
        return;
    }
    // Blanks at the start use up none of the kept bytes, however deep the indent.
    if (walk.kept == 0 && IsBlank(c)) return;
    if (walk.kept < SettingsLineKept) {
        walk.text[walk.kept++] = c;
        return;
    }
    // Bytes past the limit are dropped, and only whether a "]" or "=" was among them is remembered
    // for Judge.
    walk.cut = true;
    if (c == ']') walk.closedBeyond = true;
    if (c == '=') walk.equalsBeyond = true;
}

void TakeUnit(SettingsLineWalk& walk, uint32_t unit) {
    // UTF-8, one unit at a time: only the ASCII letters of names matter here.
    if (unit < 0x80) {
        TakeByte(walk, char(unit));
    } else if (unit < 0x800) {
        // Two bytes carry 5 and 6 bits: 0xE9 becomes 0xC3 0xA9.
        TakeByte(walk, char(0xC0 | unit >> 6));
        TakeByte(walk, char(0x80 | (unit & 0x3F)));
    } else {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes 0xE2 0x82 0xAC.
        TakeByte(walk, char(0xE0 | unit >> 12));
        TakeByte(walk, char(0x80 | (unit >> 6 & 0x3F)));
        TakeByte(walk, char(0x80 | (unit & 0x3F)));
    }
}

void TakeFileByte(SettingsLineWalk& walk, uint8_t byte) {
    const uint64_t at = walk.offset++;
    // The first byte is held back until the second shows whether the two form a UTF-16 mark; if
    // not, both are passed on as text in their order.
    if (at < 2) {
        walk.firstBytes[at] = byte;
        if (at == 0) return;
        // A UTF-16 mark makes the file Unicode, and is no text of it.
        if (walk.firstBytes[0] == 0xFF && walk.firstBytes[1] == 0xFE) {
            walk.encoding = SettingsFileEncoding::Utf16Le;
            return;
        }
        if (walk.firstBytes[0] == 0xFE && walk.firstBytes[1] == 0xFF) {
            walk.encoding = SettingsFileEncoding::Utf16Be;
            return;
        }
        TakeByte(walk, char(walk.firstBytes[0]));
        TakeByte(walk, char(byte));
        return;
    }
    if (walk.encoding == SettingsFileEncoding::Ansi) {
        // The third byte completes the UTF-8 mark. It only sets a flag; the encoding stays Ansi
        // and the byte is still taken as text.
        if (at == 2 && std::memcmp(walk.firstBytes, Utf8Mark, 2) == 0 && byte == Utf8Mark[2])
            walk.utf8Mark = true;
        TakeByte(walk, char(byte));
        return;
    }
    // The UTF-16 mark takes offsets 0 and 1, so each unit starts at an even offset. A lone last
    // byte waits in pendingByte and is never used.
    if ((at & 1) == 0) {
        walk.pendingByte = byte;
        return;
    }
    const uint8_t first = walk.pendingByte;
    TakeUnit(walk, walk.encoding == SettingsFileEncoding::Utf16Le ? uint32_t(byte << 8 | first)
                                                                  : uint32_t(first << 8 | byte));
}

}  // namespace

bool IsReportedSettingsLine(SettingsLineKind kind) {
    switch (kind) {
        case SettingsLineKind::Blank:
        case SettingsLineKind::Comment:
        case SettingsLineKind::Section:
        case SettingsLineKind::Setting:
        case SettingsLineKind::InPassedSection:
            return false;
        // A kind added later is reported unless it is listed above.
        default:
            return true;
    }
}

void StartSettingsLines(SettingsLineWalk& walk, SettingsLineVisit visit, void* context) {
    std::memset(&walk, 0, sizeof walk);
    walk.visit = visit;
    walk.context = context;
    // Zero would be the index of the first section, so this has to follow the memset. The other
    // fields start rightly at zero, which for the encoding is Ansi.
    walk.place = AboveAnySection;
}

void FeedSettingsLines(SettingsLineWalk& walk, const char* bytes, size_t size) {
    // The cast to uint8_t matters where char is signed: the marks are compared with values such as
    // 0xFF.
    for (size_t i = 0; i < size; ++i) TakeFileByte(walk, uint8_t(bytes[i]));
}

void EndSettingsLines(SettingsLineWalk& walk) {
    // A single byte is text of an ANSI file.
    if (walk.offset == 1) TakeByte(walk, char(walk.firstBytes[0]));
    // A last line without a line end is visited only if it holds something other than blanks; an
    // empty file gives no line at all.
    if (walk.kept > 0 || walk.cut) EndLine(walk);
}

bool WalkSettingsLines(std::FILE* file, SettingsLineWalk& walk) {
    char piece[512];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) FeedSettingsLines(walk, piece, got);
    // fread gives 0 both at the end and on an error, so the walk is ended in either case and
    // ferror tells them apart afterwards. The caller must have called StartSettingsLines.
    EndSettingsLines(walk);
    return std::ferror(file) == 0;
}
