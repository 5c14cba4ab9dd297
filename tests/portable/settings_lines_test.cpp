// The judge of the settings file's lines, which the start-up log and the
// installation check both tell the player from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "config/settings_lines.h"

namespace {

std::string KindName(SettingsLineKind kind) {
    switch (kind) {
        case SettingsLineKind::Blank: return "blank";
        case SettingsLineKind::Comment: return "comment";
        case SettingsLineKind::Section: return "section";
        case SettingsLineKind::Setting: return "setting";
        case SettingsLineKind::SettingWithoutValue: return "no value";
        case SettingsLineKind::RepeatedKey: return "repeated key";
        case SettingsLineKind::UnknownKey: return "unknown key";
        case SettingsLineKind::UnknownSection: return "unknown section";
        case SettingsLineKind::RepeatedSection: return "repeated section";
        case SettingsLineKind::InPassedSection: return "in passed section";
        case SettingsLineKind::AboveSections: return "above sections";
        case SettingsLineKind::UnclosedSection: return "unclosed section";
        case SettingsLineKind::MarkedSection: return "marked section";
    }
    // Reached only by a value outside the kinds above; no expected line contains it, so the
    // comparison fails.
    return "?";
}

// Every line as "number kind", a repeated key with the line that wins, a
// setting with its key, a cut line marked so.
std::vector<std::string> Judge(const std::string& bytes, size_t piece) {
    std::vector<std::string> lines;
    SettingsLineWalk walk;
    // The callback captures nothing and reaches the vector through the context pointer, so lines
    // must outlive the walk's last call.
    StartSettingsLines(
        walk,
        [](const SettingsLine& line, void* context) {
            // The parts always come in the order number, kind, first line, key, cut, as in "3
            // repeated key (2) NEXT_TRACK"; the expected lists depend on it.
            std::string text = std::to_string(line.number) + " " + KindName(line.kind);
            if (line.kind == SettingsLineKind::RepeatedKey)
                text += " (" + std::to_string(line.firstNumber) + ")";
            // The key is null where the line names no key that counts: the cases expect none for
            // unknown keys, nor for NEXT_TRACK above the sections or in a passed one.
            if (line.key != nullptr) text += std::string(" ") + line.key->key;
            if (line.cut) text += " cut";
            static_cast<std::vector<std::string>*>(context)->push_back(text);
        },
        &lines);
    // The last piece is shortened to what remains, and an empty file feeds nothing at all, leaving
    // just the start and the end of the walk.
    for (size_t at = 0; at < bytes.size(); at += piece)
        FeedSettingsLines(walk, bytes.data() + at, std::min(piece, bytes.size() - at));
    // A last line without a line end can only be known as complete here, as the NEXT_TRACK=1 that
    // closes one of the cases shows.
    EndSettingsLines(walk);
    return lines;
}

// Works for ASCII alone, where the high byte is zero: after the mark FF FE, "X" becomes 58 00.
std::string Utf16Le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    // The braces make a string of these two characters; parentheses would choose the constructor
    // that takes a count and a fill character.
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

// The same with the high byte first: the mark is FE FF and "X" becomes 00 58.
std::string Utf16Be(const std::string& ascii) {
    std::string out = "\xFE\xFF";
    for (char c : ascii) out += std::string{'\0', c};
    return out;
}

struct LinesCase {
    const char* name;
    // A std::string and not a C string, because the UTF-16 cases contain zero bytes that would end
    // the text early.
    std::string bytes;
    std::vector<std::string> lines;
};

// The lines under a header depend on it. An unknown or repeated section puts the lines below it in
// a passed section until the next header. An unclosed header changes nothing: after "[KEYBINDS]"
// and "[LIST_UI", LINE_GAP is still looked up in KEYBINDS and is unknown there, while NEXT_TRACK
// in the same place is a setting.
std::vector<LinesCase> Cases() {
    // Long enough that the walk cuts the line. The closing bracket after this name lies beyond the
    // kept part, yet the line must count as an unknown section and not as an unclosed one.
    const std::string longName(600, 'N');
    return {
        {"the plug-in's own file",
         "; Jukelo Configuration\r\n[KEYBINDS]\r\nNEXT_TRACK=34\r\n\r\n[LIST_UI]\r\nLINE_GAP=15\r\n",
         {"1 comment", "2 section", "3 setting NEXT_TRACK", "4 blank", "5 section",
          "6 setting LINE_GAP"}},
        {"names in any case, blanks around them",
         "  [ keybinds ]  \r\n\tnext_track = 39 \r\n# note\r\n",
         {"1 section", "2 setting NEXT_TRACK", "3 comment"}},
        {"a key above any section", "NEXT_TRACK=39\r\n[KEYBINDS]\r\n",
         {"1 above sections", "2 section"}},
        {"a key given again: the first line is read, with or without =",
         "[KEYBINDS]\nNEXT_TRACK\nNEXT_TRACK=39\n",
         {"1 section", "2 no value NEXT_TRACK", "3 repeated key (2) NEXT_TRACK"}},
        {"a section given again: nothing under it",
         "[LIST_UI]\nLINE_GAP=3\n[list_ui]\nLINE_GAP=4\nTEXT_SCALE=1 1\n[KEYBINDS]\nVOLUME_UP=1\n",
         {"1 section", "2 setting LINE_GAP", "3 repeated section", "4 in passed section",
          "5 in passed section", "6 section", "7 setting VOLUME_UP"}},
        {"unknown section and key, a key of another section",
         "[EXTRA]\nNEXT_TRACK=1\n[KEYBINDS]\nFOO=1\nLINE_GAP=3\n",
         {"1 unknown section", "2 in passed section", "3 section", "4 unknown key",
          "5 unknown key"}},
        {"a section line needs its closing bracket", "[KEYBINDS]\n[LIST_UI\nLINE_GAP=3\n",
         {"1 section", "2 unclosed section", "3 unknown key"}},
        {"CR, LF and CR LF each end one line", "[KEYBINDS]\rNEXT_TRACK=1\nVOLUME_UP=2\r\n\r\n",
         {"1 section", "2 setting NEXT_TRACK", "3 setting VOLUME_UP", "4 blank"}},
        {"a last line without its line end", "[KEYBINDS]\nNEXT_TRACK=1",
         {"1 section", "2 setting NEXT_TRACK"}},
        {"a long comment is one line",
         "[KEYBINDS]\n; " + std::string(1200, 'c') + "\nNEXT_TRACK=1\n",
         {"1 section", "2 comment cut", "3 setting NEXT_TRACK"}},
        {"a long value: the key is read",
         "[KEYBINDS]\nNEXT_TRACK=1" + std::string(2000, ' ') + "x\nVOLUME_UP=2\n",
         {"1 section", "2 setting NEXT_TRACK cut", "3 setting VOLUME_UP"}},
        {"a name longer than what is kept is none of the plug-in's",
         "[KEYBINDS]\n" + longName + "=1\n" + longName + "\n[" + longName + "]\nNEXT_TRACK=1\n",
         {"1 section", "2 unknown key cut", "3 unknown key cut", "4 unknown section cut",
          "5 in passed section"}},
        {"an unclosed section line longer than what is kept",
         "[KEYBINDS]\n[" + longName + "\nNEXT_TRACK=1\n",
         {"1 section", "2 unclosed section cut", "3 setting NEXT_TRACK"}},
        {"a UTF-8 mark hides the section of the first line",
         "\xEF\xBB\xBF[KEYBINDS]\r\nNEXT_TRACK=39\r\n[LIST_UI]\r\nLINE_GAP=9\r\n",
         {"1 marked section", "2 above sections", "3 section", "4 setting LINE_GAP"}},
        {"a UTF-8 mark before a comment hides nothing",
         "\xEF\xBB\xBF; header\r\n[KEYBINDS]\r\nNEXT_TRACK=39\r\n",
         {"1 comment", "2 section", "3 setting NEXT_TRACK"}},
        {"a UTF-8 mark before a key", "\xEF\xBB\xBFNEXT_TRACK=39\r\n[KEYBINDS]\r\n",
         {"1 above sections", "2 section"}},
        {"UTF-16, little-endian", Utf16Le("[KEYBINDS]\r\nNEXT_TRACK=39\r\nNEXT_TRACK=1\r\n"),
         {"1 section", "2 setting NEXT_TRACK", "3 repeated key (2) NEXT_TRACK"}},
        {"UTF-16, big-endian", Utf16Be("X=1\r\n[LIST_UI]\r\nLINE_GAP=3"),
         {"1 above sections", "2 section", "3 setting LINE_GAP"}},
        {"an empty file", "", {}},
        {"one byte", "x", {"1 above sections"}},
    };
}

// Each row of Cases runs as a test of its own, so a failure in one file does not stop the others.
class SettingsLines : public ::testing::TestWithParam<LinesCase> {};

// Fed whole, in pieces of the log's size, or a byte at a time, the file gives
// the same lines.
TEST_P(SettingsLines, JudgesEachLineAsTheReaderTakesIt) {
    const LinesCase& c = GetParam();
    // The first size exceeds every case, so the file arrives in one call. 512 splits the long
    // lines, and single bytes separate CR from LF, the bytes of a mark and the halves of a UTF-16
    // unit, so the walk has to carry its state from call to call.
    for (size_t piece : {size_t(1) << 30, size_t(512), size_t(1)}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(Judge(c.bytes, piece), c.lines);
    }
}

// Test names may not hold blanks or punctuation, so just letters and digits are kept: "UTF-16,
// little-endian" becomes "UTF16littleendian". Two case names must still differ after that, as
// GoogleTest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLines, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             std::string name;
                             // The cast matters where char is signed: std::isalnum is undefined
                             // for negative values other than EOF.
                             for (const char* at = info.param.name; *at != '\0'; ++at)
                                 if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
                             return name;
                         });

// The two lists together name each kind that KindName knows; a new kind has to be added to one of
// them by hand.
TEST(SettingsLinesReport, ReportsThePassedOverLinesOnly) {
    using K = SettingsLineKind;
    // InPassedSection belongs here although its lines are not read: the header above them is
    // reported already, as an unknown or repeated section.
    for (K kind : {K::Blank, K::Comment, K::Section, K::Setting, K::InPassedSection})
        EXPECT_FALSE(IsReportedSettingsLine(kind)) << KindName(kind);
    // AboveSections is reported line by line, since no header stands above such a line to be
    // reported in its place.
    for (K kind : {K::SettingWithoutValue, K::RepeatedKey, K::UnknownKey, K::UnknownSection,
                   K::RepeatedSection, K::AboveSections, K::UnclosedSection, K::MarkedSection})
        EXPECT_TRUE(IsReportedSettingsLine(kind)) << KindName(kind);
}

}  // namespace
