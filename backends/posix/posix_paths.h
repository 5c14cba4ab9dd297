#pragma once

#include <string>

// Turns a path of the plug-in's form (backslashes, maybe doubled separators,
// Windows-1252 names) into a path on this disk. Each component that does not
// exist as spelled is looked up in its folder by the name it reads as in the
// code page, without regard to letter case, as Windows would find it, or by
// its short name (posix_short_names.h); a component that matches nothing is
// kept, in UTF-8, for a file to be made.
std::string ResolveHostPath(const char* hostPath);
