#pragma once

// The built-in demo game: a small game folder in the user's cache folder with
// three folder stations, a playlist station that points into them, the host's
// nine radio WAVs, the device art the build made and an empty scripts folder
// (the plug-in writes its INI file there on first start).

#include <string>

// $XDG_CACHE_HOME/jukelo (or ~/.cache/jukelo); empty when neither is known.
std::string JukeloCacheDir();

// The demo game's folder, built first when it is missing or incomplete, or
// always when `rebuild` is set; one made by an older previewer gains what its
// layout lacks. Empty, with `error` set, when it cannot be built.
std::string PrepareDemoGame(bool rebuild, std::string& error);
