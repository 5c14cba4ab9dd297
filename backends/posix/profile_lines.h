#pragma once

// How a profile file's text divides into lines, sections and entries. The
// Linux profile functions and the settings check both read a file through
// these, so the check reports what the plug-in will actually read.

#include <string_view>
#include <vector>

bool IsProfileBlank(char c);
std::string_view TrimProfileText(std::string_view text);
// Only ASCII letters fold; the plug-in's section and key names are ASCII.
bool SameProfileName(std::string_view a, std::string_view b);
// A value between matching quotes without them.
std::string_view UnquoteProfileValue(std::string_view value);
// CR, LF and CR LF each end a line; the line ends are not part of the lines.
std::vector<std::string_view> SplitProfileLines(std::string_view text);

// One line of the file, as far as lookups care.
struct ProfileLine {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string_view name;   // section name or key, trimmed
    bool hasValue = false;   // entries only: a key line without "=" has none
    std::string_view value;  // entries only: trimmed, quotes not yet removed
};

// Blank lines and ';' comments are Other. A section line needs its closing
// bracket (what follows it is ignored); without one the line is a key of the
// section above.
ProfileLine ClassifyProfileLine(std::string_view line);
