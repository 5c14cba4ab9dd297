#pragma once

// Texture dictionaries of the simulated host, loaded whole from their file.
// A handle is the address of the loaded dictionary; a texture handle the
// address of its SimTexture.

#include "backends/sim/sim_display.h"
#include "core/host_types.h"

// None when the file is missing or not a dictionary of this host.
DictionaryHandle SimLoadTextureDictionary(const char* path);
// Names are matched without regard to letter case. None when not found.
const SimTexture* SimFindTextureIn(DictionaryHandle dictionary, const char* name);
// A handle that is not loaded is ignored.
void SimDestroyTextureDictionary(DictionaryHandle dictionary);
void SimReleaseAllTextureDictionaries();
