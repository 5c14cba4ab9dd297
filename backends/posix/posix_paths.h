#pragma once

#include <string>

// Turns a path of the plug-in's form (backslashes, maybe doubled separators,
// Windows-1252 names) into a path on this disk. Each component that does not
// exist as spelled is looked up in its folder by the name it reads as in the
// code page, without regard to letter case, as Windows would find it, or by
// its short name (posix_short_names.h); a component that matches nothing is
// kept, in UTF-8, for a file to be made.
std::string ResolveHostPath(const char* hostPath);

// The same for a path the plug-in holds in UTF-8 (a playlist's entry): its
// components are looked up as spelled, then letter case aside where the code
// page spells them, then by short name. Bytes that are no UTF-8 match no
// name, as Windows reads them as no letter.
std::string ResolveUtf8Path(const char* utf8Path);
