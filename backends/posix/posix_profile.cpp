// Profile (INI) files of the OS seam on Linux, behaving as the Windows
// private-profile functions do for what the plug-in asks of them: sections and
// keys matched without regard to case, blanks around a value trimmed, matching
// quotes around it removed, CR LF written. Every call reads the file from disk
// again; nothing is cached.

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_read_only.h"
#include "core/platform.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, const char* b) {
    return a.size() == std::strlen(b) && ::strncasecmp(a.data(), b, a.size()) == 0;
}

// One line of the file, as far as lookups care.
struct ProfileLine {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // entries only: trimmed, quotes not yet removed
};

ProfileLine Classify(std::string_view line) {
    const std::string_view text = Trim(line);
    ProfileLine result;
    if (text.empty() || text.front() == ';') return result;
    if (text.front() == '[') {
        std::string_view name = text.substr(1);
        const size_t close = name.find(']');
        if (close != std::string_view::npos) name = name.substr(0, close);
        result.kind = ProfileLine::Section;
        result.name = Trim(name);
        return result;
    }
    result.kind = ProfileLine::Entry;
    const size_t equals = text.find('=');
    result.name = Trim(text.substr(0, equals));
    if (equals != std::string_view::npos) result.value = Trim(text.substr(equals + 1));
    return result;
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file's lines without their line ends. False when there is no readable
// file; `lines` is then empty.
bool ReadLines(const std::string& path, std::string* bytes, std::vector<std::string_view>* lines) {
    lines->clear();
    if (IsDirectory(path)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) return false;

    std::string_view rest = *bytes;
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines->push_back(line);
    }
    return true;
}

// Where a key sits in the file, or where it would go.
struct KeyPlace {
    bool sectionFound = false;
    bool keyFound = false;
    size_t keyLine = 0;          // the entry, when found
    size_t lastSectionLine = 0;  // the section's header or its last entry
};

KeyPlace FindKey(const std::vector<std::string_view>& lines, const char* section, const char* key) {
    KeyPlace place;
    bool inSection = false;
    bool inFirstSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ProfileLine line = Classify(lines[i]);
        if (line.kind == ProfileLine::Section) {
            // A later section of the same name is searched too; new keys
            // still go to the end of the first one.
            inSection = SameName(line.name, section);
            inFirstSection = inSection && !place.sectionFound;
            if (inFirstSection) {
                place.sectionFound = true;
                place.lastSectionLine = i;
            }
        } else if (inSection && line.kind == ProfileLine::Entry) {
            if (SameName(line.name, key)) {
                place.keyFound = true;
                place.keyLine = i;
                return place;
            }
            if (inFirstSection) place.lastSectionLine = i;
        }
    }
    return place;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Decimal digits, or hexadecimal after "0x", after blanks and an optional
// sign; the first other character ends the number. Wraps like the Windows
// function does on overflow.
uint32_t ParseProfileInt(const char* text) {
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    uint32_t value = 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        for (text += 2;; ++text) {
            const char c = *text;
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                break;
            value = value * 16u + uint32_t(digit);
        }
    } else {
        for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + uint32_t(*text - '0');
    }
    return negative ? 0u - value : value;
}

}  // namespace

uint32_t PlatformProfileString(const char* section, const char* key, const char* fallback,
                               char* out, uint32_t outSize, const char* path) {
    if (out == nullptr || outSize == 0) return 0;
    std::string_view text = fallback == nullptr ? "" : fallback;
    std::string bytes;
    std::vector<std::string_view> lines;
    // Listing the names of sections or keys (a missing section or key name)
    // is never asked for; it gives the fallback.
    if (section != nullptr && key != nullptr && ReadLines(ResolveHostPath(path), &bytes, &lines)) {
        const KeyPlace place = FindKey(lines, section, key);
        if (place.keyFound) text = Unquote(Classify(lines[place.keyLine]).value);
    }
    const size_t copied = std::min(text.size(), size_t(outSize - 1));
    std::memcpy(out, text.data(), copied);
    out[copied] = '\0';
    return uint32_t(copied);
}

uint32_t PlatformProfileInt(const char* section, const char* key, int32_t fallback,
                            const char* path) {
    char text[64];
    if (PlatformProfileString(section, key, "", text, sizeof text, path) == 0)
        return uint32_t(fallback);
    return ParseProfileInt(text);
}

// Deleting a key or a section (a missing value or key) is never asked for and
// is refused.
bool PlatformWriteProfileString(const char* section, const char* key, const char* value,
                                const char* path) {
    if (section == nullptr || key == nullptr || value == nullptr) return false;
    if (PosixIsReadOnly()) return false;
    const std::string resolved = ResolveHostPath(path);
    if (IsDirectory(resolved)) return false;

    std::string bytes;
    std::vector<std::string_view> lines;
    if (!ReadLines(resolved, &bytes, &lines)) {
        // Only a missing file may be created; one that cannot be read is left alone.
        struct stat info;
        if (::stat(resolved.c_str(), &info) == 0) return false;
    }

    const std::string entry = std::string(key) + "=" + value;
    const std::string header = std::string("[") + section + "]";
    std::string replaced;
    const KeyPlace place = FindKey(lines, section, key);
    if (place.keyFound) {
        // The key keeps its spelling in the file; only its value changes.
        const std::string_view old = lines[place.keyLine];
        const size_t equals = old.find('=');
        replaced = equals == std::string_view::npos
                       ? std::string(Trim(old)) + "=" + value
                       : std::string(old.substr(0, equals + 1)) + value;
        lines[place.keyLine] = replaced;
    } else if (place.sectionFound) {
        lines.insert(lines.begin() + std::ptrdiff_t(place.lastSectionLine) + 1, entry);
    } else {
        lines.push_back(header);
        lines.push_back(entry);
    }

    std::string out;
    for (std::string_view line : lines) {
        out.append(line);
        out += "\r\n";
    }
    std::FILE* file = std::fopen(resolved.c_str(), "wb");
    if (file == nullptr) return false;  // e.g. the folder does not exist
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}
