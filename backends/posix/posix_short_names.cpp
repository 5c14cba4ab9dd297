#include "backends/posix/posix_short_names.h"

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "backends/posix/utf8_text.h"

namespace {

bool MadeOnThisDisk = true;

constexpr size_t StemLetters = 6;
constexpr size_t ExtensionLetters = 3;

// Characters a short name holds besides letters and digits.
bool IsShortNameSymbol(uint32_t point) {
    return point != 0 && point < 0x80 &&
           std::string_view("!#$%&'()-@^_`{}~").find(char(point)) != std::string_view::npos;
}

bool IsShortNameCharacter(uint32_t point) {
    return (point >= 'A' && point <= 'Z') || (point >= 'a' && point <= 'z') ||
           (point >= '0' && point <= '9') || IsShortNameSymbol(point);
}

// Whether `name` is a short name already: one to eight characters, then at
// most one dot and one to three more, all of them ones a short name holds.
bool IsValidShortName(std::string_view name) {
    if (name == "." || name == "..") return true;
    const size_t dot = name.find('.');
    const std::string_view stem = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || extension.size() > ExtensionLetters) return false;
    if (dot != std::string_view::npos && extension.empty()) return false;
    for (std::string_view part : {stem, extension})
        for (char c : part)
            if (!IsShortNameCharacter(uint8_t(c))) return false;
    return true;
}

// Up to `limit` upper-case short-name characters of a stretch of a UTF-8
// name; spaces and dots are dropped, anything else a short name cannot hold
// becomes "_".
std::string ShortLetters(std::string_view text, size_t limit) {
    std::string out;
    for (size_t at = 0; at < text.size() && out.size() < limit;) {
        size_t length = 1;
        const uint32_t point = NextUtf8(text, at, &length);
        at += length;
        if (point == ' ' || point == '.') continue;
        if (point >= 'a' && point <= 'z')
            out += char(point - 'a' + 'A');
        else
            out += IsShortNameCharacter(point) ? char(point) : '_';
    }
    return out;
}

// The first letters and the extension a long name's short name is made of.
std::pair<std::string, std::string> ShortParts(std::string_view name) {
    const size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    const std::string_view stem = hasExtension ? name.substr(0, dot) : name;
    std::string first = ShortLetters(stem, StemLetters);
    if (first.empty()) first = "_";
    return {first, hasExtension ? ShortLetters(name.substr(dot + 1), ExtensionLetters) : ""};
}

std::string MakeShortName(const std::pair<std::string, std::string>& parts, int number) {
    const std::string tail = "~" + std::to_string(number);
    std::string name = parts.first.substr(0, std::min(parts.first.size(), 8 - tail.size())) + tail;
    if (!parts.second.empty()) name += "." + parts.second;
    return name;
}

bool SameShortName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::string UpperAscii(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return upper;
}

// Every entry of the folder with its short name, in the byte order of the
// long names; empty when the folder cannot be read. Windows skips a number
// whose name an entry of the folder already holds, letter case aside: a name
// that is a valid short name itself holds it whatever its place in the order,
// since it can have no other.
std::vector<std::pair<std::string, std::string>> ShortNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::set<std::string> taken;
    for (const std::string& name : names)
        if (IsValidShortName(name)) taken.insert(UpperAscii(name));
    std::map<std::pair<std::string, std::string>, int> numbers;
    std::vector<std::pair<std::string, std::string>> result;
    for (const std::string& name : names) {
        if (IsValidShortName(name)) {
            result.emplace_back(name, name);
            continue;
        }
        const auto parts = ShortParts(name);
        int& number = numbers[parts];
        std::string made;
        do made = MakeShortName(parts, ++number);
        while (!taken.insert(UpperAscii(made)).second);
        result.emplace_back(name, made);
    }
    return result;
}

}  // namespace

void SetShortNamesMade(bool made) { MadeOnThisDisk = made; }
bool ShortNamesMade() { return MadeOnThisDisk; }

std::string ShortNameIn(const std::string& folder, const std::string& name) {
    for (const auto& [longName, shortName] : ShortNames(folder)) {
        if (longName != name) continue;
        return MadeOnThisDisk || shortName == longName ? shortName : "";
    }
    return "";
}

std::map<std::string, std::string> ShortNamesIn(const std::string& folder) {
    std::map<std::string, std::string> made;
    if (!MadeOnThisDisk) return made;
    for (auto& [longName, shortName] : ShortNames(folder))
        if (shortName != longName) made.emplace(longName, shortName);
    return made;
}

bool FindByShortName(const std::string& folder, std::string_view shortName, std::string* found) {
    if (!MadeOnThisDisk || shortName.find('~') == std::string_view::npos) return false;
    for (const auto& [longName, name] : ShortNames(folder)) {
        if (name == longName || !SameShortName(name, shortName)) continue;
        *found = longName;
        return true;
    }
    return false;
}
