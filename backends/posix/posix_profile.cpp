// Profile (INI) files of the OS seam on Linux, behaving as the Windows
// private-profile functions do (Wine is the reference the tests run against)
// for what the plug-in asks of them: sections and keys matched without regard
// to case, blanks around a value trimmed, matching quotes around it removed,
// CR, LF and CR LF all ending a line, CR LF written, a file with a UTF-16
// byte-order mark read and written in its Unicode encoding. A UTF-8 mark is
// read as Windows reads it, as three bytes of the first line, not as Wine
// does (profile_encoding.h). Every call reads the file
// from disk again; nothing is cached.

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "backends/posix/posix_open.h"
#include "backends/posix/posix_paths.h"
#include "backends/posix/posix_read_only.h"
#include "backends/posix/profile_encoding.h"
#include "backends/posix/profile_lines.h"
#include "core/platform.h"

namespace {

bool IsDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file's text, decoded from its encoding, and its lines without their line
// ends. False when there is no readable file; `lines` is then empty.
bool ReadLines(const std::string& path, ProfileText* file, std::vector<std::string_view>* lines) {
    lines->clear();
    if (IsDirectory(path)) return false;
    std::FILE* stream = PosixOpenRegularFile(path.c_str(), "rb");
    if (stream == nullptr) return false;
    std::string bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, got);
    const bool ok = !std::ferror(stream);
    std::fclose(stream);
    if (!ok) return false;

    *file = DecodeProfileFile(bytes);
    *lines = SplitProfileLines(file->text);
    return true;
}

// Where a key sits in the file, or where it would go.
struct KeyPlace {
    bool sectionFound = false;
    bool keyFound = false;
    size_t keyLine = 0;          // the entry, when found
    size_t lastSectionLine = 0;  // the section's header or its last entry
};

// Only the first section of a name is searched, and new keys go to its end;
// a later section of the same name is ignored, as Windows does.
KeyPlace FindKey(const std::vector<std::string_view>& lines, std::string_view section,
                 std::string_view key) {
    KeyPlace place;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ProfileLine line = ClassifyProfileLine(lines[i]);
        if (line.kind == ProfileLine::Section) {
            if (inSection) break;
            inSection = SameProfileName(line.name, section);
            if (inSection) {
                place.sectionFound = true;
                place.lastSectionLine = i;
            }
        } else if (inSection && line.kind == ProfileLine::Entry) {
            if (SameProfileName(line.name, key)) {
                place.keyFound = true;
                place.keyLine = i;
                return place;
            }
            place.lastSectionLine = i;
        }
    }
    return place;
}

// Decimal digits, or hexadecimal after "0x", after blanks and an optional
// sign; the first other character ends the number. Wraps like the Windows
// function does on overflow.
uint32_t ParseProfileInt(const char* text) {
    while (IsProfileBlank(*text)) ++text;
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
    std::string text = fallback == nullptr ? "" : fallback;
    ProfileText file;
    std::vector<std::string_view> lines;
    // Listing the names of sections or keys (a missing section or key name)
    // is never asked for; it gives the fallback. So does a key line without
    // "=": the key is there but has no value.
    if (section != nullptr && key != nullptr && ReadLines(ResolveHostPath(path), &file, &lines)) {
        const KeyPlace place = FindKey(lines, AnsiToProfileText(file.encoding, section),
                                       AnsiToProfileText(file.encoding, key));
        const ProfileLine line =
            place.keyFound ? ClassifyProfileLine(lines[place.keyLine]) : ProfileLine();
        if (line.hasValue) text = ProfileTextToAnsi(file.encoding, UnquoteProfileValue(line.value));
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

    ProfileText file;
    std::vector<std::string_view> lines;
    if (!ReadLines(resolved, &file, &lines)) {
        // Only a missing file may be created; one that cannot be read is left alone.
        struct stat info;
        if (::stat(resolved.c_str(), &info) == 0) return false;
    }

    // Names and value in the file's own encoding.
    const std::string sectionText = AnsiToProfileText(file.encoding, section);
    const std::string keyText = AnsiToProfileText(file.encoding, key);
    const std::string valueText = AnsiToProfileText(file.encoding, value);
    const std::string entry = keyText + "=" + valueText;
    const std::string header = "[" + sectionText + "]";
    std::string replaced;
    const KeyPlace place = FindKey(lines, sectionText, keyText);
    if (place.keyFound) {
        // The key keeps its spelling in the file; only its value changes.
        const std::string_view old = lines[place.keyLine];
        const size_t equals = old.find('=');
        replaced = equals == std::string_view::npos
                       ? std::string(TrimProfileText(old)) + "=" + valueText
                       : std::string(old.substr(0, equals + 1)) + valueText;
        lines[place.keyLine] = replaced;
    } else if (place.sectionFound) {
        lines.insert(lines.begin() + std::ptrdiff_t(place.lastSectionLine) + 1, entry);
    } else {
        lines.push_back(header);
        lines.push_back(entry);
    }

    std::string text;
    for (std::string_view line : lines) {
        text.append(line);
        text += "\r\n";
    }
    const std::string out = EncodeProfileFile(file.encoding, text);
    std::FILE* stream = PosixOpenRegularFile(resolved.c_str(), "wb");
    if (stream == nullptr) return false;  // e.g. the folder does not exist
    const bool written = std::fwrite(out.data(), 1, out.size(), stream) == out.size();
    return std::fclose(stream) == 0 && written;
}
