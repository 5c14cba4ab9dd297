#pragma once

// A session of the simulated host that only looks at a game folder (the scan
// report) makes the disk read-only for the plug-in: opening a file to write
// and writing a profile string then fail as they would on a read-only folder.
void PosixSetReadOnly(bool readOnly);
bool PosixIsReadOnly();
