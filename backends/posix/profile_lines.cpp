/*
 * Cuts a profile file's text into lines and sorts each into section, entry or other. The lines
 * from SplitProfileLines go one at a time to ClassifyProfileLine, whose names and values come out
 * trimmed. Results are views into the caller's text, which must outlive them.
 */
#include "backends/posix/profile_lines.h"

#include <strings.h>

#include <cstddef>

bool IsProfileBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimProfileText(std::string_view text) {
    while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameProfileName(std::string_view a, std::string_view b) {
    // strncasecmp takes one length for both, so the sizes must match first.
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view UnquoteProfileValue(std::string_view value) {
    // With fewer than two characters a lone quote would match itself and the length below would
    // wrap.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::vector<std::string_view> SplitProfileLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        // CR LF counts once, and a final line end adds no empty line: "a\r\n" gives just "a".
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crLf ? 2 : 1));
    }
    return lines;
}

ProfileLine ClassifyProfileLine(std::string_view line) {
    const std::string_view text = TrimProfileText(line);
    ProfileLine result;
    if (text.empty() || text.front() == ';') return result;
    const size_t close = text.front() == '[' ? text.find(']') : std::string_view::npos;
    if (close != std::string_view::npos) {
        result.kind = ProfileLine::Section;
        result.name = TrimProfileText(text.substr(1, close - 1));
        return result;
    }
    result.kind = ProfileLine::Entry;
    const size_t equals = text.find('=');
    // The first "=" divides: "a = b=c" gives a and b=c. Without one the whole text is the name.
    result.name = TrimProfileText(text.substr(0, equals));
    result.hasValue = equals != std::string_view::npos;
    if (result.hasValue) result.value = TrimProfileText(text.substr(equals + 1));
    return result;
}
