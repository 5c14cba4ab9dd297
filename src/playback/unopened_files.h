#pragma once

// A station's file that will not open (deleted or renamed after the scan, its
// folder gone, held by another program) is passed over to the station's next
// track: in its order, in the direction the player last went, or the next of
// its shuffle. One open is tried per frame, and each track at most once in a
// run of failures; once every file of the station has failed, the station
// rests a while before it tries them again, so a station whose files are all
// gone stays quiet without reaching for the disk in every frame. A radio
// station's one file rests the same way.

// Whether the current station is resting now; ends a rest whose time is up.
bool OpenRests();
// Notes that the current station's file would not open and moves the station
// on to the track to try next.
void PassOverUnopenedFile();
// Forgets the run and any rest: a file opened, or the player changed track or
// station, or the lists were built anew, so every file deserves a new try.
void ForgetOpenRun();
// Whether the current folder station is silent because its files would not
// open: the track it stands on is not playing, so its title is not shown.
bool FolderFilesUnopened();
