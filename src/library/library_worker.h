#pragma once

// The library worker: one thread of the plug-in that does the library's disk
// work (reading the track cache, listing station folders, reading playlists
// and track files, writing the cache) while the game's thread runs its
// frames. The game's thread never waits for it: it asks for a job, and at
// the start of each processed frame takes the stations the job has finished
// since, each whole, in one step. The worker touches no host code or memory
// and no sound library; it builds records, and the game's thread puts them
// in place. Each station of a job is finished at most once, and a job asked
// while another runs starts when that one has ended and been taken.

#include <cstdint>

struct FolderStation;

enum class LibraryJob : uint8_t {
    None,
    // The first scan of a start: the track cache read, every station scanned
    // through it in station order, the cache written.
    StartStations,
    // Every station scanned again through the cache (the host rebuilds its
    // lists).
    AllStations,
    // Only the stations whose listing or playlist differs from their last
    // scan (the watch saw a change, or the player asked).
    ChangedStations,
};

// Asks for a job: it starts now when the worker is idle, else when the
// running job has been taken; a job of every station covers a changed-
// stations job asked beside it. Where the system makes no thread, the job
// runs here and now. False when there are no stations to work on (a start
// without stations still reads and writes the cache).
bool AskLibraryWork(LibraryJob job);

// What the game's thread learns when a job has ended and been taken.
struct LibraryJobEnd {
    LibraryJob job = LibraryJob::None;  // None while it runs, or when none ran
    // A changed-stations job found mp3_stations holding other folders or
    // playlists than the start did.
    bool stationFoldersChanged = false;
};
// Hands each station finished since the last call to `take` (the station's
// index and its new list, which `take` moves into the slot with
// MoveTrackList; a list it leaves is freed when the job ends);
// once the job has ended, answers its end and starts the job asked meanwhile.
using FinishedStationTaker = void (*)(int32_t index, FolderStation& scanned);
LibraryJobEnd TakeFinishedStations(FinishedStationTaker take);

// Whether a job runs or waits to run.
bool LibraryWorkPending();
// Waits until the running job has ended (for a headless run of the simulated
// host, which must give the same pictures and files every time).
void WaitForLibraryJob();

// Asks the worker to stop between two files and waits at most `waitMs`
// (PlatformWaitForever: until it has stopped). What it finished enters the
// cache; what it did not hand over is given back, and no job waits. True
// when the worker has ended; else it ends by itself after its file, and
// nothing it finishes is taken.
bool StopLibraryWorker(uint32_t waitMs);

// For the scan, between two files: whether the worker was asked to stop.
bool LibraryStopAsked();
// For the scan, after each file it read: counts it for the display.
void NoteLibraryFileRead();

// Whether station `index` has yet to be handed over by the running job (its
// new list not ready), and then how many of its files the worker has read so
// far (0 while it reads other stations first).
bool LibraryScanProgress(int32_t index, int32_t* filesRead);
