// The check's settings section: the values the plug-in will use, read by the
// plug-in's own reader without creating a missing file, and the lines of the
// file that the reader passes over or that give values that make no sense.

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/jukelo-sim/check_files.h"
#include "apps/jukelo-sim/check_report.h"
#include "backends/posix/posix_paths.h"
#include "config/ini_settings.h"
#include "config/number_text.h"
#include "config/settings.h"
#include "core/host_game.h"
#include "display/virtual_screen.h"

namespace {

// The name shown in messages and in the JSON facts. The file itself is found through
// SettingsFileRelativePath, so a change here alone moves nothing.
constexpr const char* SettingsFile = "scripts\\jukelo.ini";

// ---- values as text -------------------------------------------------------

std::string Fixed2(float value) {
    char text[64];
    FormatFixed2(value, text, sizeof text);
    return text;
}

// A field's value as the plug-in writes it into the file.
std::string ValueText(const SettingsRecord& record, const SettingKey& key) {
    // The type named by the key decides how its field is read from the record, so each case must
    // ask SettingField for the matching C++ type. A Rect is written left, top, right, bottom, the
    // order a person gives the four numbers in.
    switch (key.type) {
        case SettingType::Int:
            return std::to_string(SettingField<int32_t>(record, key));
        case SettingType::Float:
            return Fixed2(SettingField<float>(record, key));
        case SettingType::Vec2: {
            const Vec2 v = SettingField<Vec2>(record, key);
            return Fixed2(v.x) + " " + Fixed2(v.y);
        }
        case SettingType::Rect: {
            const Rect r = SettingField<Rect>(record, key);
            return Fixed2(r.left) + " " + Fixed2(r.top) + " " + Fixed2(r.right) + " " +
                   Fixed2(r.bottom);
        }
    }
    return {};
}

// ---- the file's lines, taken as the profile reader takes them -------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text, not a copy, so that text must outlive it. Only
// spaces and tabs are taken off; a text of nothing else becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    // Comparing sizes first keeps "VOLUME" from matching "VOLUME_UP", and gives strncasecmp a
    // length that holds for both views, which need not end in a NUL.
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Unquote(std::string_view value) {
    // Takes off one pair of equal quotes: '12' becomes 12, while "12' stays whole. The size test
    // matters for a lone quote, whose front and back are the same character.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Blank lines are kept, so that a line's index plus one is its number in the file: "a\r\n\r\nb\n"
// gives "a", "" and "b". A newline at the very end adds no further line. The views point into
// `bytes`.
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

// An empty `section` matches every section, which LintLines uses to find where a misplaced key
// belongs. The first match in table order is returned, or null when there is none.
const SettingKey* FindKey(std::string_view section, std::string_view name) {
    for (const SettingKey& key : SettingKeys)
        if ((section.empty() || SameName(section, key.section)) && SameName(name, key.key))
            return &key;
    return nullptr;
}

// A section exists only through its keys: it is known as soon as one entry of SettingKeys names
// it, letter case aside.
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
};

// The text must end in a NUL, which is no blank and so stops the loop.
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
    // "0x" counts as a prefix only when a hexadecimal digit follows. "0x1F" is taken whole, while
    // "0xG" goes to the decimal branch, which takes the "0" and leaves "xG" as trailing text. The
    // cast keeps bytes above 127 from reaching isxdigit as negative numbers.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && std::isxdigit(uint8_t(text[2]))) {
        for (text += 2; std::isxdigit(uint8_t(*text));) ++text;
    } else {
        while (*text >= '0' && *text <= '9') ++text;
    }
    // Nothing moved past `digits`, as with "abc" or a sign alone: no number was found.
    if (text == digits) return {0, true};
    // Blanks after the number do not count as text, which matters for a quoted value, where they
    // survive trimming: "12 " gives {1, false} and "12 a" gives {1, true}.
    return {1, *SkipBlanks(text) != '\0'};
}

NumberRead ReadFloatTexts(const std::string& value, int wanted) {
    NumberRead read;
    const char* text = value.c_str();
    float ignored;
    // Each scan starts where the last one stopped, and only the count is kept. With two numbers
    // wanted, "1 2 3" stops after 2 and leaves "3" as trailing text; "1 x" fails on the second
    // scan and gives one number, with `text` still before the "x".
    while (read.numbers < wanted) {
        const char* next = ScanFloat(text, &ignored);
        if (next == nullptr) break;
        text = next;
        ++read.numbers;
    }
    read.trailing = *SkipBlanks(text) != '\0';
    return read;
}

// What the plug-in makes of a value line, when it is not simply the number.
std::optional<std::string> ValueProblem(const SettingKey& key, const std::string& value,
                                        const std::string& effective) {
    // The texts returned here follow "KEY=value " in the warning LintLines writes. `effective` is
    // the value in the record after reading, already as text. A quoted empty value also ends up
    // here, since the quotes are gone by now.
    if (value.empty()) return "has no value: the default " + effective + " applies";
    switch (key.type) {
        case SettingType::Int: {
            const NumberRead read = ReadIntText(value);
            // The count is tested before the trailing text, because a value with no number in it
            // has trailing text too and would get the wrong message.
            if (read.numbers == 0) return "is not a number: the plug-in reads 0";
            if (read.trailing) return "has text after the number: the plug-in reads " + effective;
            return std::nullopt;
        }
        case SettingType::Float: {
            const NumberRead read = ReadFloatTexts(value, 1);
            if (read.numbers == 0) return "is not a number: the plug-in reads 0.00";
            if (read.trailing) return "has text after the number: the plug-in reads " + effective;
            return std::nullopt;
        }
        case SettingType::Vec2:
        case SettingType::Rect: {
            const int wanted = key.type == SettingType::Vec2 ? 2 : 4;
            const NumberRead read = ReadFloatTexts(value, wanted);
            const std::string count = wanted == 2 ? "two" : "four";
            // Too few numbers discard the whole value, not just the absent ones: a Rect given as
            // "1 2 3" has three of four, so none of the three is used.
            if (read.numbers < wanted)
                return "needs " + count + " numbers: the whole default " + effective + " applies";
            if (read.trailing)
                return "has more than " + count + " numbers: the plug-in reads " + effective;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Walks the file's lines and adds a warning for each that the reader passes
// over or reads as something other than what it says.
void LintLines(std::string_view bytes, const SettingsRecord& effective,
               std::vector<CheckLine>& lines) {
    // `index` counts from 0, the printed line number from 1.
    auto warn = [&](size_t index, const std::string& text) {
        lines.push_back({CheckMark::Warning, "line " + std::to_string(index + 1) + ": " + text});
    };
    const std::string_view bom = "\xEF\xBB\xBF";
    // The mark is reported but not removed, so the walk below sees what the reader sees: a first
    // line "[KEYBINDS]" then starts with the mark instead of '[', and it and the lines up to the
    // next header count as outside any section.
    if (bytes.substr(0, bom.size()) == bom)
        lines.push_back({CheckMark::Warning,
                         "the file starts with a byte-order mark: the plug-in reads those three "
                         "bytes as part of the first line, so a section named there is not "
                         "seen (save the file without the mark, as ANSI or plain text)"});

    // The state carried from line to line, changed only by a header. Lines before the first header
    // are gathered for one warning at the end, lines in an unknown section are passed over since
    // their header was already reported, and lines in a known section are examined one by one.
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
            // The name ends at the first ']' and anything after it is ignored. Without a ']' the
            // find gives npos and the rest of the line is the name, so "[KEYBINDS" still opens
            // that section.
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
        // The first '=' divides the line, so a later one belongs to the value: "A=B=C" is key "A"
        // with value "B=C".
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            warn(i, "\"" + std::string(text) + "\" is not KEY=value: ignored");
            continue;
        }
        const std::string_view name = Trim(text.substr(0, equals));
        const SettingKey* key = FindKey(section, name);
        if (key == nullptr) {
            // Looked up again in any section, to tell a misplaced key from a misspelt one. Neither
            // is entered in `firstLine`, so such a line never counts as the first of its key.
            const SettingKey* elsewhere = FindKey("", name);
            if (elsewhere != nullptr)
                warn(i, std::string(elsewhere->key) + " belongs in [" + elsewhere->section +
                            "], not [" + section + "]: ignored here");
            else
                warn(i, "unknown key " + std::string(name) + " in [" + section + "]: ignored");
            continue;
        }
        // Built from the table's spelling, not the file's, so that "next_track" and "NEXT_TRACK"
        // are one key. The list covers the whole file: a key repeated under a second header of the
        // same section is found as well.
        const std::string id = std::string(key->section) + "/" + key->key;
        const auto seen = std::find_if(firstLine.begin(), firstLine.end(),
                                       [&](const auto& entry) { return entry.first == id; });
        if (seen != firstLine.end()) {
            // A repeated line's value is not examined, because it has no effect.
            warn(i, std::string(key->key) + " is given again: the first, on line " +
                        std::to_string(seen->second + 1) + ", wins");
            continue;
        }
        firstLine.emplace_back(id, i);
        // Trimmed first and unquoted second: blanks around the quotes go, blanks inside them stay.
        // The copy gives the number readers the closing NUL they depend on, which a view into the
        // file lacks.
        const std::string value(Unquote(Trim(text.substr(equals + 1))));
        if (const auto problem = ValueProblem(*key, value, ValueText(effective, *key)))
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

// ---- values that make no sense --------------------------------------------

struct KeyCommand {
    // Also tells commands apart: entries of the same name are one command on several keys, and
    // AddValueWarnings does not report them as a clash.
    const char* name;
    int32_t code;
    int modes;  // bit 1: list closed, bit 2: list open
};
// Two commands can clash only where the AND of their modes is not zero: ListClosed & ListOpen is
// 0, while Always (3) & ListOpen is 2.
constexpr int ListClosed = 1, ListOpen = 2, Always = ListClosed | ListOpen;

// Every key the player can press, with the command it gives and when.
std::vector<KeyCommand> KeyCommands(const SettingsRecord& s) {
    // The player's settings come before the fixed keys, and this order decides which name a clash
    // message puts first.
    std::vector<KeyCommand> commands = {
        {"BROWSE_LIST", s.BROWSE_LIST, Always},
        {"RELOAD_CONFIG_KEY", s.RELOAD_CONFIG_KEY, Always},
        {"NEXT_TRACK", s.NEXT_TRACK, ListClosed},
        {"PREVIOUS_TRACK", s.PREVIOUS_TRACK, ListClosed},
        {"TOGGLE_SHUFFLE", s.TOGGLE_SHUFFLE, ListClosed},
        {"VOLUME_UP", s.VOLUME_UP, ListClosed},
        {"VOLUME_DOWN", s.VOLUME_DOWN, ListClosed},
        {"LIST_CHOOSE", s.LIST_CHOOSE, ListOpen},
        {"LIST_SCROLL_UP", s.LIST_SCROLL_UP, ListOpen},
        {"LIST_SCROLL_DOWN", s.LIST_SCROLL_DOWN, ListOpen},
        // Fixed keys: Enter and the arrows share their commands with the
        // list settings, so those names stand for them.
        {"LIST_CHOOSE", 13, ListOpen},
        {"LIST_SCROLL_UP", 38, ListOpen},
        {"LIST_SCROLL_DOWN", 40, ListOpen},
        {"the Left arrow (previous station)", 37, ListOpen},
        {"the Right arrow (next station)", 39, ListOpen},
    };
    static const char* const digits[9] = {"digit 1", "digit 2", "digit 3", "digit 4", "digit 5",
                                          "digit 6", "digit 7", "digit 8", "digit 9"};
    // Codes 49 to 57, digit 1 to digit 9. They act only while the list is closed, so a list
    // command may use the same keys.
    for (int d = 0; d < 9; ++d) commands.push_back({digits[d], 49 + d, ListClosed});
    return commands;
}

// Each name must be an Int key of [KEYBINDS] in SettingKeys, since AddValueWarnings uses what
// FindKey returns without testing for null. RELOAD_CONFIG_KEY is left out because -1 has a meaning
// of its own there; it is examined separately.
constexpr const char* KeyCodeSettings[] = {
    "NEXT_TRACK",  "PREVIOUS_TRACK", "TOGGLE_SHUFFLE",   "VOLUME_UP",   "VOLUME_DOWN",
    "BROWSE_LIST", "LIST_SCROLL_UP", "LIST_SCROLL_DOWN", "LIST_CHOOSE",
};

void AddValueWarnings(const SettingsRecord& s, std::vector<CheckLine>& lines) {
    auto warn = [&](const std::string& text) { lines.push_back({CheckMark::Warning, text}); };
    for (const char* name : KeyCodeSettings) {
        const int32_t code = SettingField<int32_t>(s, *FindKey("KEYBINDS", name));
        if (code == 0)
            warn(std::string(name) + " is 0: the command has no key");
        else if (code < 1 || code > 254)  // 255 is reserved: no key sends it
            warn(std::string(name) + " is " + std::to_string(code) +
                 ", outside the key codes 1 to 254: no key gives it, the command never fires");
    }
    // Here 0 passes without a warning and -1 gets its own message; anything else outside 1 to 254,
    // such as -2 or 300, is reported as never reloading.
    const int32_t reload = s.RELOAD_CONFIG_KEY;
    if (reload == -1)
        warn(
            "RELOAD_CONFIG_KEY is -1: the settings file is read again on every frame (meant "
            "for adjusting the layout; set a key when done)");
    else if (reload != 0 && (reload < 1 || reload > 254))
        warn("RELOAD_CONFIG_KEY is " + std::to_string(reload) +
             ", outside the key codes 1 to 254: the settings are never reloaded");

    const std::vector<KeyCommand> commands = KeyCommands(s);
    std::vector<std::string> reported;
    for (size_t a = 0; a < commands.size(); ++a) {
        // Starting at a + 1 meets each pair once and never sets an entry against itself.
        for (size_t b = a + 1; b < commands.size(); ++b) {
            const KeyCommand& x = commands[a];
            const KeyCommand& y = commands[b];
            // A pair is passed over when its codes differ, when the code is no key, when the two
            // are never active together, or when both are the same command. NEXT_TRACK and
            // LIST_CHOOSE may thus both be 13 (1 & 2 is 0), but BROWSE_LIST on 13 clashes with
            // LIST_CHOOSE (3 & 2 is 2).
            if (x.code != y.code || x.code < 1 || x.code > 255 || (x.modes & y.modes) == 0 ||
                std::string_view(x.name) == y.name)
                continue;
            const std::string text = std::string(x.name) + " and " + y.name + " are both key " +
                                     std::to_string(x.code) +
                                     ": two commands on one key, a press gives only one of them" +
                                     (std::string_view(x.name) == "RELOAD_CONFIG_KEY" ||
                                              std::string_view(y.name) == "RELOAD_CONFIG_KEY"
                                          ? " and reloads the settings"
                                          : "");
            // One clash can turn up twice, as a setting may repeat a fixed key. With BROWSE_LIST
            // and LIST_CHOOSE both at 13, BROWSE_LIST meets the setting and then the fixed Enter
            // entry, and both give the same text.
            if (std::find(reported.begin(), reported.end(), text) != reported.end()) continue;
            reported.push_back(text);
            warn(text);
        }
    }

    if (s.TEXT_SCROLL_SPEED < 1)
        warn("TEXT_SCROLL_SPEED is " + std::to_string(s.TEXT_SCROLL_SPEED) +
             ": below 1, long texts scroll at 8 frames per character");
    // One bad axis is enough: a scale of "1.00 0.00" is reported.
    for (const auto& [name, scale] : {std::pair{"TEXT_SCALE", s.TEXT_SCALE},
                                      std::pair{"STATION_TEXT_SCALE", s.STATION_TEXT_SCALE}})
        if (scale.x <= 0.0f || scale.y <= 0.0f)
            warn(std::string(name) + " is " + Fixed2(scale.x) + " " + Fixed2(scale.y) +
                 ": a scale of 0 or below does not show the text as meant");
}

// The device's picture at its resting place on a 640 x 480 screen, with the
// plug-in's own conversion from the virtual screen.
void AddPlacementWarning(const SettingsRecord& s, std::vector<CheckLine>& lines) {
    // The offset is added to both sides, so it moves the picture without changing its size.
    const float left = sx(s.JUKELO_POS.left) + sx(s.JUKELO_OFFSET.x);
    const float right = sx(s.JUKELO_POS.right) + sx(s.JUKELO_OFFSET.x);
    const float height = float(HostScreenHeight());
    // The settings measure height from the bottom of the screen, while the values here grow
    // downward, hence the subtraction. On a height of 480 with no offset, a converted top of 200
    // and bottom of 50 become 280 and 430, so top is the smaller number for a picture that stands
    // upright.
    const float top = height - sy(s.JUKELO_POS.top) - sy(s.JUKELO_OFFSET.y);
    const float bottom = height - sy(s.JUKELO_POS.bottom) - sy(s.JUKELO_OFFSET.y);
    const float width = float(HostScreenWidth());
    const std::string where = "x " + Fixed2(left) + " to " + Fixed2(right) + ", y " + Fixed2(top) +
                              " to " + Fixed2(bottom);
    // The tests run from worst to mildest and at most one warning is given. The later ones rely on
    // this one having ruled out swapped sides. A picture that only touches an edge from outside
    // (right at 0) is off screen; one that ends exactly on an edge from inside (right at the
    // width) is fully on it.
    if (left >= right || top >= bottom) {
        lines.push_back(
            {CheckMark::Warning, "JUKELO_POS gives the device no area (" + where +
                                     " at 640 x 480): left must be below right, bottom below top"});
    } else if (right <= 0.0f || left >= width || bottom <= 0.0f || top >= height) {
        lines.push_back({CheckMark::Warning, "the device lies off screen at 640 x 480 (" + where +
                                                 "): see JUKELO_POS and JUKELO_OFFSET"});
    } else if (left < 0.0f || right > width || top < 0.0f || bottom > height) {
        lines.push_back({CheckMark::Warning, "the device lies partly off screen at 640 x 480 (" +
                                                 where + "): see JUKELO_POS and JUKELO_OFFSET"});
    }
}

}  // namespace

CheckSection CheckSettings() {
    CheckSection section{"Settings", {}};
    // The order matters, because resetting and reading both work on the global Settings: the
    // defaults must be copied before the file's values replace them. Settings still holds the
    // values read when this function returns.
    ResetSettings();
    const SettingsRecord defaults = Settings;
    const bool present = ReadSettingsIfPresent();
    const SettingsRecord effective = Settings;

    const std::filesystem::path file = ResolveHostPath(GamePath(SettingsFileRelativePath));
    const std::filesystem::path scripts = file.parent_path();
    // Passed to the is_directory calls so that a path that cannot be examined gives false instead
    // of an exception.
    std::error_code error;
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    std::vector<std::string> details;
    // One pass fills both forms of the list: `values` for the JSON facts and `details` for the
    // text report.
    for (const SettingKey& key : SettingKeys) {
        const std::string value = ValueText(effective, key);
        const std::string fallback = ValueText(defaults, key);
        values.push_back(
            {{"section", key.section}, {"key", key.key}, {"value", value}, {"default", fallback}});
        // The value column of 27 holds a Rect of four six-character numbers such as 100.00 with
        // three spaces between them (4 * 6 + 3). A longer value pushes the default to the right,
        // and snprintf cuts the line at 159 characters.
        char line[160];
        std::snprintf(line, sizeof line, "%-22s %-27s (default %s)", key.key, value.c_str(),
                      fallback.c_str());
        details.push_back(line);
    }
    const nlohmann::ordered_json facts = {
        {"file", SettingsFile}, {"present", present}, {"values", values}};

    // The first case that fits gives the section's opening line, and each carries the same details
    // and facts, so the values are listed whether or not there is a file. The folder is asked
    // about before the file, since without it nothing can lie inside.
    if (present) {
        section.lines.push_back(
            {CheckMark::Ok, std::string(SettingsFile) + " is read", details, facts});
        // The raw bytes are read apart from the settings, as the record no longer shows which
        // lines were passed over. If they cannot be read, the line warnings are left out and the
        // listed values stand.
        const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file);
        if (bytes)
            LintLines({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, effective,
                      section.lines);
    } else if (!std::filesystem::is_directory(scripts, error)) {
        section.lines.push_back({CheckMark::Warning,
                                 "no scripts folder: the plug-in cannot write " +
                                     std::string(SettingsFile) +
                                     " and runs with the defaults (create the folder)",
                                 details, facts});
    } else if (std::filesystem::is_directory(file, error)) {
        section.lines.push_back(
            {CheckMark::Warning,
             std::string(SettingsFile) + " is a folder: the plug-in runs with the defaults",
             details, facts});
    } else {
        section.lines.push_back({CheckMark::Ok,
                                 std::string(SettingsFile) +
                                     " is missing: will be created with the defaults on first "
                                     "start",
                                 details, facts});
    }
    // These judge the values in use, wherever they came from, and so run without a file too. They
    // come last, so their warnings follow the line on the file's state and any warnings on its
    // lines.
    AddValueWarnings(effective, section.lines);
    AddPlacementWarning(effective, section.lines);
    return section;
}
