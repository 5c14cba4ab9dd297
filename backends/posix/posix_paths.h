#pragma once

#include <string>

// Turns a path of the plug-in's form (backslashes, maybe doubled separators)
// into a path on this disk. Each component that does not exist as spelled is
// looked up in its folder without regard to letter case, as Windows would
// find it; a component that matches nothing is kept as spelled.
std::string ResolveHostPath(const char* hostPath);
