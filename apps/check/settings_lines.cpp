/*
 * Tells a player what is wrong in the settings file, line by line. LintSettingsLines feeds the
 * file's bytes to the settings line walk, which names the kind of each line; the visit turns that
 * kind into a warning or stays silent. For unknown names it asks the nearest-name helpers, and for
 * lines that are read it asks ValueProblem, which follows the plug-in's number syntax through
 * ReadIntText and ReadFloatTexts. The values quoted come from the effective record the caller
 * passes in, so that record must be the one read from the same file.
 */
#include "apps/check/settings_lines.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/posix/profile_lines.h"
#include "config/number_text.h"
#include "config/settings_lines.h"
#include "config/settings_notes.h"

namespace {

// ---- mistyped keys -------------------------------------------------------

// Letters to change, add or drop to turn `a` into `b`, letter case aside.
size_t EditDistance(std::string_view a, std::string_view b) {
    // One row of the distance table is enough: after round i, row[j] is the distance from the
    // first i letters of `a` to the first j letters of `b`. It starts with j, the letters to add
    // to an empty text.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous round's row[j - 1], which the inner loop has overwritten by the time
        // it is needed.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::toupper(uint8_t(a[i - 1])) == std::toupper(uint8_t(b[j - 1]));
            // The three choices are to drop a letter of `a`, add one of `b`, or change one, which
            // is free when they match. Two swapped neighbours therefore cost 2, not 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The key of the section a mistyped name most likely means: at most two
// letters off, and fewer than a third of the name, so that a name of its own
// is not taken for a typing slip.
const SettingKey* NearestSettingKey(std::string_view section, std::string_view name) {
    const SettingKey* nearest = nullptr;
    // Starting at 3 with a strict comparison admits distances up to 2, and on a tie the earlier
    // key of the table stays.
    size_t best = 3;
    for (const SettingKey& key : SettingKeys) {
        if (!SameProfileName(section, key.section)) continue;
        const size_t distance = EditDistance(name, key.key);
        // With the factor of 3, a key of three letters allows no slip, one of four letters allows
        // one (3 < 4), and two slips need at least seven letters (6 < 7).
        if (distance < best && distance * 3 < std::string_view(key.key).size()) {
            best = distance;
            nearest = &key;
        }
    }
    return nearest;
}

// The plug-in's section a mistyped section name most likely means, by the
// same measure as a key's.
const char* NearestSectionName(std::string_view name) {
    const char* nearest = nullptr;
    size_t best = 3;
    for (const SettingKey& key : SettingKeys) {
        // Keys of one section repeat its name; the strict comparison below makes the repeats
        // harmless.
        const size_t distance = EditDistance(name, key.section);
        if (distance < best && distance * 3 < std::string_view(key.section).size()) {
            best = distance;
            nearest = key.section;
        }
    }
    return nearest;
}

std::string KeepsText(const SettingsRecord& effective, const SettingKey& key) {
    const SettingsRecord kept = Settings;
    // The defaults can be had just by resetting the shared Settings, so its contents are saved
    // before and put back after. Nothing else may use Settings in between.
    ResetSettings();
    const SettingsRecord defaults = Settings;
    Settings = kept;
    const std::string value = SettingValueText(effective, key);
    // Values are compared as printed, so two that differ beyond the second decimal count as the
    // same.
    if (value == SettingValueText(defaults, key)) return " keeps its default " + value;
    return " stays " + value;
}

// ---- number syntax --------------------------------------------------------

// How a value text reads as the numbers its type needs: how many numbers were
// found (up to `wanted`) and whether anything but blanks follows them.
struct NumberRead {
    int numbers = 0;
    bool trailing = false;
    bool outOfRange = false;  // a number the reader takes as 0 (see ScanFloat)
};

// The plug-in's reader takes a layout number beyond this, or one that is not
// finite, as 0.
constexpr double LayoutLimit = 1e6;

const char* SkipBlanks(const char* text) {
    while (IsProfileBlank(*text)) ++text;
    return text;
}

// Decimal digits, or hexadecimal after "0x", after blanks and a sign: what
// the profile reader's integer conversion takes.
NumberRead ReadIntText(const std::string& value) {
    const char* text = SkipBlanks(value.c_str());
    if (*text == '+' || *text == '-') ++text;
    const char* digits = text;
    // "0x" counts as a prefix just when a hexadecimal digit follows. Otherwise the 0 is the whole
    // number and the "x" is text after it, so "0xZ" gives one number with trailing text.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && std::isxdigit(uint8_t(text[2]))) {
        for (text += 2; std::isxdigit(uint8_t(*text));) ++text;
    } else {
        while (*text >= '0' && *text <= '9') ++text;
    }
    // No digit was passed, as with an empty text or a lone sign, so there is no number. The value
    // itself is never worked out here, just its form.
    if (text == digits) return {0, true};
    return {1, *SkipBlanks(text) != '\0'};
}

NumberRead ReadFloatTexts(const std::string& value, int wanted) {
    NumberRead read;
    const char* text = value.c_str();
    float ignored;
    while (read.numbers < wanted) {
        const char* next = ScanFloat(text, &ignored);
        if (next == nullptr) break;
        // The number is converted again from exactly the characters ScanFloat took, since
        // ScanFloat's own result no longer shows whether a 0 was written or stands for a number
        // out of range.
        const double number = std::strtod(std::string(text, next).c_str(), nullptr);
        // Written as a negation so that a NaN, for which every comparison is false, is caught
        // along with infinity. Exactly a million still passes.
        if (!(std::fabs(number) <= LayoutLimit)) read.outOfRange = true;
        text = next;
        ++read.numbers;
    }
    // Looks behind the last number taken: "10 20 30" with two wanted gives two numbers and
    // trailing text.
    read.trailing = *SkipBlanks(text) != '\0';
    return read;
}

// What the plug-in makes of a value line, when it is not simply the number.
std::optional<std::string> ValueProblem(const SettingKey& key, const std::string& value,
                                        const std::string& effective) {
    if (value.empty()) return "has no value: the default " + effective + " applies";
    switch (key.type) {
        case SettingType::Int: {
            int32_t named = -1;
            // A true result with a negative code means a name that fits no key. When the result is
            // false, the text goes on to the number test below.
            if (IsKeyCodeSetting(key) && ReadKeyName(value.c_str(), &named)) {
                if (named >= 0) return std::nullopt;
                return "names no key: the default " + effective +
                       " applies (give a key code, or a name such as PGDN, Page Down, S, F5, "
                       "NUM+)";
            }
            const NumberRead read = ReadIntText(value);
            if (read.numbers == 0) return "is not a number: the plug-in reads 0";
            if (read.trailing) return "has text after the number: the plug-in reads " + effective;
            return std::nullopt;
        }
        case SettingType::Float: {
            const NumberRead read = ReadFloatTexts(value, 1);
            if (read.numbers == 0) return "is not a number: the plug-in reads 0.00";
            // Tested before the trailing text, as the number then reads as 0 whatever follows it;
            // one line gets one complaint.
            if (read.outOfRange) return "is beyond a million or not finite: the plug-in reads 0.00";
            if (read.trailing) return "has text after the number: the plug-in reads " + effective;
            return std::nullopt;
        }
        case SettingType::Vec2:
        case SettingType::Rect: {
            const int wanted = key.type == SettingType::Vec2 ? 2 : 4;
            const NumberRead read = ReadFloatTexts(value, wanted);
            const std::string count = wanted == 2 ? "two" : "four";
            // Too few numbers cost the whole value, while too many cost just the surplus, so this
            // test comes first and quotes the default.
            if (read.numbers < wanted)
                return "needs " + count + " numbers: the whole default " + effective + " applies";
            if (read.outOfRange)
                return "has a number beyond a million or not finite, which the plug-in reads as "
                       "0: " +
                       effective;
            if (read.trailing)
                return "has more than " + count + " numbers: the plug-in reads " + effective;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string SettingNumberText(float value) {
    char text[64];
    FormatFixed2(value, text, sizeof text);
    return text;
}

// Gives a value in the form the settings file uses, with the numbers of a pair or rectangle parted
// by blanks. Messages quote it, and KeepsText compares by it.
std::string SettingValueText(const SettingsRecord& record, const SettingKey& key) {
    switch (key.type) {
        case SettingType::Int:
            return std::to_string(SettingField<int32_t>(record, key));
        case SettingType::Float:
            return SettingNumberText(SettingField<float>(record, key));
        case SettingType::Vec2: {
            const Vec2 v = SettingField<Vec2>(record, key);
            return SettingNumberText(v.x) + " " + SettingNumberText(v.y);
        }
        case SettingType::Rect: {
            const Rect r = SettingField<Rect>(record, key);
            return SettingNumberText(r.left) + " " + SettingNumberText(r.top) + " " +
                   SettingNumberText(r.right) + " " + SettingNumberText(r.bottom);
        }
    }
    return {};
}

// An empty section matches every section, and then the first key of that name in the table is
// returned. The lint uses this to find where a misplaced key belongs.
const SettingKey* FindSettingKey(std::string_view section, std::string_view name) {
    for (const SettingKey& key : SettingKeys)
        if ((section.empty() || SameProfileName(section, key.section)) &&
            SameProfileName(name, key.key))
            return &key;
    return nullptr;
}

// The file's lines as the one judge of them tells (config/settings_lines.h,
// the start-up log's judge too), each passed-over line with what it means
// for the player, and each line that is read with what its value gives.
void LintSettingsLines(std::string_view bytes, const SettingsRecord& effective,
                       std::vector<CheckLine>& lines) {
    // The visit captures nothing, so all it needs reaches it through the context pointer. Warnings
    // gather in `found` first, so that those about the file as a whole can go ahead of them.
    struct Lint {
        const SettingsRecord& effective;
        std::vector<CheckLine> found;
        std::vector<uint32_t> outside;
    } lint{effective, {}, {}};
    const SettingsLineVisit visit = [](const SettingsLine& line, void* context) {
        Lint& lint = *static_cast<Lint*>(context);
        auto warn = [&](const std::string& text) {
            lint.found.push_back(
                {CheckMark::Warning, "line " + std::to_string(line.number) + ": " + text});
        };
        const std::string_view text = line.text;
        // The walk gives the line's kind, not its parts; the name and value for the messages come
        // from taking the text apart again.
        const ProfileLine parsed = ClassifyProfileLine(text);
        switch (line.kind) {
            case SettingsLineKind::Blank:
            case SettingsLineKind::Comment:
            case SettingsLineKind::Section:
            case SettingsLineKind::InPassedSection:
                return;
            case SettingsLineKind::AboveSections:
            case SettingsLineKind::MarkedSection:
                // Just the number is kept: these lines share one warning at the end instead of
                // getting one each.
                lint.outside.push_back(line.number);
                return;
            case SettingsLineKind::UnknownSection:
                if (const char* near = NearestSectionName(parsed.name))
                    warn("unknown section [" + std::string(parsed.name) + "]: did you mean [" +
                         near + "]? The plug-in reads nothing under it");
                else
                    warn("unknown section [" + std::string(parsed.name) +
                         "]: the plug-in reads nothing in it");
                return;
            case SettingsLineKind::RepeatedSection:
                warn("section [" + std::string(parsed.name) +
                     "] is given again: the plug-in reads only the first, nothing under this one");
                return;
            case SettingsLineKind::UnclosedSection:
                warn("\"" + std::string(text) + "\" lacks its closing bracket: not a section, ignored");
                return;
            case SettingsLineKind::UnknownKey: {
                const std::string section = line.section;
                const std::string_view name = parsed.name;
                // An exact name in another section is a surer guess than a similar name in this
                // one, so it is tried first. Then come lines without "=", then near misses, and
                // last the plain unknown key.
                const SettingKey* elsewhere = FindSettingKey("", name);
                if (elsewhere != nullptr)
                    warn(std::string(elsewhere->key) + " belongs in [" + elsewhere->section +
                         "], not [" + section + "]: ignored here");
                else if (!parsed.hasValue)
                    warn("\"" + std::string(text) + "\" is not KEY=value: ignored");
                else if (const SettingKey* near = NearestSettingKey(section, name))
                    warn(std::string(name) + " is not a setting: did you mean " + near->key + "? " +
                         near->key + KeepsText(lint.effective, *near));
                else
                    warn("unknown key " + std::string(name) + " in [" + section + "]: ignored");
                return;
            }
            case SettingsLineKind::RepeatedKey:
                warn(std::string(line.key->key) + " is given again: the first, on line " +
                     std::to_string(line.firstNumber) + ", wins");
                return;
            // This is a line with no "=" at all; "KEY=" with nothing after it arrives as a Setting
            // and is answered by ValueProblem's first test.
            case SettingsLineKind::SettingWithoutValue:
                warn(std::string(line.key->key) + " has no \"=\" and so no value: the default " +
                     SettingValueText(lint.effective, *line.key) + " applies");
                return;
            case SettingsLineKind::Setting: {
                // The copy into a string gives the value an ending zero, which the number and key
                // name readers rely on, as they take plain C text.
                const std::string value(UnquoteProfileValue(parsed.value));
                if (const auto problem =
                        ValueProblem(*line.key, value, SettingValueText(lint.effective, *line.key)))
                    warn(std::string(line.key->key) + "=" + value + " " + *problem);
                return;
            }
        }
    };
    SettingsLineWalk walk;
    StartSettingsLines(walk, visit, &lint);
    FeedSettingsLines(walk, bytes.data(), bytes.size());
    // The walk's findings and the gathered warnings are used only after this call, when the last
    // line has been dealt with too.
    EndSettingsLines(walk);

    if (walk.encoding != SettingsFileEncoding::Ansi) {
        lines.push_back({CheckMark::Warning,
                         "the file starts with a byte-order mark (UTF-16): the plug-in skips the "
                         "mark and reads the file as Unicode; saved as plain text it reads the "
                         "same everywhere"});
    }
    // Windows takes the UTF-8 mark for text of the first line, so the
    // section that line opens is lost to the game.
    if (walk.markHidesSection)
        lines.push_back({CheckMark::Warning,
                         "saved as UTF-8 with a mark: the first section is not read; save it as "
                         "ANSI"});
    lines.insert(lines.end(), lint.found.begin(), lint.found.end());
    const std::vector<uint32_t>& outside = lint.outside;
    if (!outside.empty()) {
        const std::string first = std::to_string(outside.front());
        const std::string last = std::to_string(outside.back());
        lines.push_back(
            {CheckMark::Warning,
             (outside.size() == 1 ? "line " + first : "lines " + first + " to " + last) +
                 ": outside any section: the plug-in reads nothing there"});
    }
}
