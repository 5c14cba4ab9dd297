#pragma once

// Every text the display builds lives in a fixed buffer of this many
// characters (8-bit or 16-bit), ending in NUL.
inline constexpr int TextBufferSize = 512;
