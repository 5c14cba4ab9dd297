#pragma once

// Whether the plug-in reaches the game folder by a path the 8-bit (ANSI)
// file functions take. Both hosts pick the folder's 8-bit form by this one
// rule, and the plug-in stays off where none reaches it.

#include <cstddef>

// What the plug-in's own files need behind the folder's separator: the
// longest fixed name it opens there, "models\jukelo_iii.txd".
inline constexpr size_t GameFolderRoom = 21;

// Whether an 8-bit form of the game folder, `length` characters with its
// final separator, leaves room for the plug-in's files within the longest
// path the 8-bit functions take.
bool GameFolderFormFits(size_t length);

// False when GamePath has the folder. Otherwise true, with the player's
// reason for a plug-in that stays off because no 8-bit path reaches the game
// folder in `reason`, and the kit's own message in `detail`.
bool GameFolderRefusal(char* reason, size_t reasonSize, char* detail, size_t detailSize);
