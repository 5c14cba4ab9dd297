#pragma once

#include <cstdio>

// Opens a plain file for reading ("rb") or writing ("wb"), as fopen would, but
// never anything else: Windows opens no pipe, socket or device by a game
// folder's path, while on Linux opening a pipe to read waits for a writer and
// would stop the host's frame loop for good. Anything but a plain file (or a
// path that does not name one yet, for writing) gives null.
std::FILE* PosixOpenRegularFile(const char* path, const char* mode);

// The same for a descriptor, read only; -1 when it is not a plain file.
int PosixOpenRegularDescriptor(const char* path);
