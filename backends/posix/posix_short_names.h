#pragma once

#include <map>
#include <string>
#include <string_view>

// Short names (the 8.3 names of old Windows) as a Windows volume that makes
// them gives them, imitated on Linux: every name that is no valid short name
// has one, made in Windows' pattern from its first letters (upper case, a
// letter a short name cannot hold as "_", spaces and inner dots dropped), a
// "~", a number and up to three letters of its extension: "games-日本" is
// "GAMES-~1". The number counts, in the byte order of the long names, the
// entries of the folder that share the first letters and extension, and
// skips a name another entry already holds, as Windows does ("__~1.MP3" beside
// a real "__~1.MP3" is "__~2.MP3"), so a folder's short names depend on that
// folder alone and come out the same every time.

// Whether this disk makes short names: on by default, as on a Windows system
// drive; off for a volume that keeps none (many network shares, drives where
// they were turned off), which tests and `jukelo-sim --no-short-names` use.
void SetShortNamesMade(bool made);
bool ShortNamesMade();

// The short name of the entry `name` of `folder` (a path on this disk); the
// name itself when it is a valid short name already; empty when the folder
// does not list it, or when it would need one and the disk makes none.
std::string ShortNameIn(const std::string& folder, const std::string& name);

// The short names of the entries of `folder` that have one besides their
// name (long name as the disk spells it, short name), from one listing of
// the folder; empty when the disk makes none.
std::map<std::string, std::string> ShortNamesIn(const std::string& folder);

// The entry of `folder` whose short name is `shortName`, letter case aside.
bool FindByShortName(const std::string& folder, std::string_view shortName, std::string* found);
