#pragma once

// A record of every file the plug-in opens through the OS seam, by the path it
// gave, for tests that show which files a start-up touched. Off unless asked
// for; turning it on or off empties the record.

#include <string>
#include <vector>

void PosixRecordOpenedFiles(bool on);
const std::vector<std::string>& PosixOpenedFiles();

// Another program holding the file named `name` (in any folder) open for
// itself: the plug-in cannot open it until this is called with "".
void PosixHoldFile(const std::string& name);

// A slow disk at one file: whichever thread opens the file named `name` (in
// any folder) waits there until PosixReleasePausedFile. PosixWaitForPause
// waits until a thread has come to it.
void PosixPauseAtFile(const std::string& name);
void PosixWaitForPause();
void PosixReleasePausedFile();
