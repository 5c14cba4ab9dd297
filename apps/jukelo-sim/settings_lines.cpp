#include "apps/jukelo-sim/settings_lines.h"

#include <strings.h>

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

#include "config/number_text.h"

namespace {

// ---- the file's lines, taken as the profile reader takes them -------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const size_t newline = bytes.find('\n');
        std::string_view line = bytes.substr(0, newline);
        bytes = newline == std::string_view::npos ? std::string_view() : bytes.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

bool IsKnownSection(std::string_view name) {
    for (const SettingKey& key : SettingKeys)
        if (SameName(name, key.section)) return true;
    return false;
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
    while (IsBlank(*text)) ++text;
    return text;
}

// Decimal digits, or hexadecimal after "0x", after blanks and a sign: what
// the profile reader's integer conversion takes.
NumberRead ReadIntText(const std::string& value) {
    const char* text = SkipBlanks(value.c_str());
    if (*text == '+' || *text == '-') ++text;
    const char* digits = text;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && std::isxdigit(uint8_t(text[2]))) {
        for (text += 2; std::isxdigit(uint8_t(*text));) ++text;
    } else {
        while (*text >= '0' && *text <= '9') ++text;
    }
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
        const double number = std::strtod(std::string(text, next).c_str(), nullptr);
        if (!(std::fabs(number) <= LayoutLimit)) read.outOfRange = true;
        text = next;
        ++read.numbers;
    }
    read.trailing = *SkipBlanks(text) != '\0';
    return read;
}

// What the plug-in makes of a value line, when it is not simply the number.
std::optional<std::string> ValueProblem(const SettingKey& key, const std::string& value,
                                        const std::string& effective) {
    if (value.empty()) return "has no value: the default " + effective + " applies";
    switch (key.type) {
        case SettingType::Int: {
            const NumberRead read = ReadIntText(value);
            if (read.numbers == 0) return "is not a number: the plug-in reads 0";
            if (read.trailing) return "has text after the number: the plug-in reads " + effective;
            return std::nullopt;
        }
        case SettingType::Float: {
            const NumberRead read = ReadFloatTexts(value, 1);
            if (read.numbers == 0) return "is not a number: the plug-in reads 0.00";
            if (read.outOfRange) return "is beyond a million or not finite: the plug-in reads 0.00";
            if (read.trailing) return "has text after the number: the plug-in reads " + effective;
            return std::nullopt;
        }
        case SettingType::Vec2:
        case SettingType::Rect: {
            const int wanted = key.type == SettingType::Vec2 ? 2 : 4;
            const NumberRead read = ReadFloatTexts(value, wanted);
            const std::string count = wanted == 2 ? "two" : "four";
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

const SettingKey* FindSettingKey(std::string_view section, std::string_view name) {
    for (const SettingKey& key : SettingKeys)
        if ((section.empty() || SameName(section, key.section)) && SameName(name, key.key))
            return &key;
    return nullptr;
}

// Walks the file's lines and adds a warning for each that the reader passes
// over or reads as something other than what it says.
void LintSettingsLines(std::string_view bytes, const SettingsRecord& effective,
                       std::vector<CheckLine>& lines) {
    auto warn = [&](size_t index, const std::string& text) {
        lines.push_back({CheckMark::Warning, "line " + std::to_string(index + 1) + ": " + text});
    };
    const std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, bom.size()) == bom)
        lines.push_back({CheckMark::Warning,
                         "the file starts with a byte-order mark: the plug-in reads those three "
                         "bytes as part of the first line, so a section named there is not "
                         "seen (save the file without the mark, as ANSI or plain text)"});

    enum class Place { NoSection, Known, Unknown } place = Place::NoSection;
    std::string section;
    std::vector<std::pair<std::string, size_t>> firstLine;  // "SECTION/KEY" -> line
    std::vector<size_t> outside;
    const std::vector<std::string_view> fileLines = SplitLines(bytes);
    for (size_t i = 0; i < fileLines.size(); ++i) {
        const std::string_view text = Trim(fileLines[i]);
        // ';' starts a comment for the reader; '#' lines match no key, and the
        // plug-in's own writer treats them as comments too.
        if (text.empty() || text.front() == ';' || text.front() == '#') continue;
        if (text.front() == '[') {
            std::string_view name = text.substr(1);
            name = Trim(name.substr(0, name.find(']')));
            section = std::string(name);
            place = IsKnownSection(name) ? Place::Known : Place::Unknown;
            if (place == Place::Unknown)
                warn(i, "unknown section [" + section + "]: the plug-in reads nothing in it");
            continue;
        }
        if (place == Place::Unknown) continue;
        if (place == Place::NoSection) {
            outside.push_back(i);
            continue;
        }
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            warn(i, "\"" + std::string(text) + "\" is not KEY=value: ignored");
            continue;
        }
        const std::string_view name = Trim(text.substr(0, equals));
        const SettingKey* key = FindSettingKey(section, name);
        if (key == nullptr) {
            const SettingKey* elsewhere = FindSettingKey("", name);
            if (elsewhere != nullptr)
                warn(i, std::string(elsewhere->key) + " belongs in [" + elsewhere->section +
                            "], not [" + section + "]: ignored here");
            else
                warn(i, "unknown key " + std::string(name) + " in [" + section + "]: ignored");
            continue;
        }
        const std::string id = std::string(key->section) + "/" + key->key;
        const auto seen = std::find_if(firstLine.begin(), firstLine.end(),
                                       [&](const auto& entry) { return entry.first == id; });
        if (seen != firstLine.end()) {
            warn(i, std::string(key->key) + " is given again: the first, on line " +
                        std::to_string(seen->second + 1) + ", wins");
            continue;
        }
        firstLine.emplace_back(id, i);
        const std::string value(Unquote(Trim(text.substr(equals + 1))));
        if (const auto problem = ValueProblem(*key, value, SettingValueText(effective, *key)))
            warn(i, std::string(key->key) + "=" + value + " " + *problem);
    }
    if (!outside.empty()) {
        const std::string first = std::to_string(outside.front() + 1);
        const std::string last = std::to_string(outside.back() + 1);
        lines.push_back(
            {CheckMark::Warning,
             (outside.size() == 1 ? "line " + first : "lines " + first + " to " + last) +
                 ": outside any section: the plug-in reads nothing there"});
    }
}
