#pragma once

// The one judge of the settings file's lines: what the profile reader makes
// of each line, for everyone who tells the player about them (the start-up
// log and the installation check), so that they never disagree. It follows
// the Windows profile functions: CR, LF and CR LF each end a line; a section
// line needs its closing bracket; only the first section of a name is read,
// and in it the first line of a key, with or without "="; lines above any
// section are read by no one; a UTF-16 byte-order mark makes the file
// Unicode, while a UTF-8 mark is no mark to them but three bytes of the first
// line, so a section that line opens is lost.
//
// The bytes arrive in pieces of any size and a line is never held whole: only
// its first SettingsLineKept bytes are kept, so a line of a megabyte costs no
// more than a short one. Nothing is allocated.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "config/settings.h"

enum class SettingsLineKind : uint8_t {
    Blank,    // empty or blanks only
    Comment,  // ";" or "#" first
    Section,  // a section of the plug-in, the first of its name: its keys are read
    Setting,  // a key of its section, its first line, with "=": read
    // Passed over by the reader:
    SettingWithoutValue,  // a key's first line without "=": the default applies
    RepeatedKey,          // a key given before in its section: the first line wins
    UnknownKey,           // no key of its section
    UnknownSection,       // no section of the plug-in: nothing under it is read
    RepeatedSection,      // a section given before: nothing under this one is read
    InPassedSection,      // any line under an unknown or repeated section
    AboveSections,        // a line above any section: read by no one
    UnclosedSection,      // "[" without "]": not a section, ignored
    MarkedSection,        // the first line's section, hidden by a UTF-8 mark before it
};

// A line is reported when it is passed over, except the lines of a section
// that was itself reported as passed over.
bool IsReportedSettingsLine(SettingsLineKind kind);

// Bytes of a line kept from its first character that is not a blank.
inline constexpr size_t SettingsLineKept = 511;

struct SettingsLine {
    uint32_t number;  // from 1
    SettingsLineKind kind;
    // The line without blanks at its start (and at its end when whole),
    // NUL-ended; only its first SettingsLineKept bytes when `cut`. A UTF-16
    // file's text is given as UTF-8.
    const char* text;
    bool cut;
    // The section the line stands in as the file spells it (empty above any).
    const char* section;
    // The setting, for Setting, SettingWithoutValue and RepeatedKey.
    const SettingKey* key;
    // RepeatedKey: the line of the key that is read.
    uint32_t firstNumber;
};

enum class SettingsFileEncoding : uint8_t { Ansi, Utf16Le, Utf16Be };

using SettingsLineVisit = void (*)(const SettingsLine& line, void* context);

// The walk's state: a plain record, filled by StartSettingsLines.
struct SettingsLineWalk {
    SettingsLineVisit visit;
    void* context;
    // What the file's start told.
    uint64_t offset;
    SettingsFileEncoding encoding;
    bool utf8Mark;
    uint8_t firstBytes[3];
    uint8_t pendingByte;  // a UTF-16 unit's first byte, waiting for its second
    // The line being read.
    uint32_t number;
    size_t kept;
    bool cut;
    bool lastWasCr;
    bool closedBeyond;  // a "]" after the kept bytes
    bool equalsBeyond;  // a "=" after the kept bytes
    char text[SettingsLineKept + 1];
    // Where the lines stand.
    int place;  // a section's index, or one of the places below
    char section[16];
    uint32_t sectionsSeen;
    uint32_t keysSeen;
    uint32_t keyLine[SettingCount];
    // The section a UTF-8 mark hides, when it is one of the plug-in's.
    bool markHidesSection;
    char hiddenSection[16];
};

// `visit` (may be none) is called with each line as it ends.
void StartSettingsLines(SettingsLineWalk& walk, SettingsLineVisit visit, void* context);
void FeedSettingsLines(SettingsLineWalk& walk, const char* bytes, size_t size);
// The last line, when the file does not end with a line end.
void EndSettingsLines(SettingsLineWalk& walk);

// Walks an open file from where it stands to its end in pieces of a few
// hundred bytes, then ends the walk. False when it could not be read to its
// end (the lines seen so far were visited).
bool WalkSettingsLines(std::FILE* file, SettingsLineWalk& walk);
