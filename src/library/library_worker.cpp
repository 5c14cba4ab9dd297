#include "library/library_worker.h"

#include <atomic>

#include "core/platform.h"
#include "core/player_state.h"
#include "core/startup_log.h"
#include "library/name_list.h"
#include "library/playlist_station.h"
#include "library/station_discovery.h"
#include "library/track_cache.h"
#include "library/track_list_release.h"
#include "library/track_scan.h"

namespace {

// The game's thread writes these only while no job runs, or (Running,
// Asked) only on its own side; the worker reads the job's kind and count,
// which are set before its thread starts.
ThreadHandle Thread = nullptr;
LibraryJob Running = LibraryJob::None;
LibraryJob Asked = LibraryJob::None;
int32_t JobCount = 0;
uint32_t JobStartTick = 0;

// The job's stations: each a copy of its slot's name, path and playlist facts
// made when the job started, into which the worker builds the new list. A
// station is the worker's until its flag says finished, and the game's
// thread's from then until the next job.
FolderStation JobStations[MaxFolderStations];
std::atomic<bool> Finished[MaxFolderStations];
std::atomic<bool> StopAsked{false};
// Written by the worker, read once its thread has ended.
bool FoldersChanged = false;
// The station the worker reads now (-1: none) and its files read so far,
// for the display; and on the game's side, the stations already taken.
std::atomic<int32_t> ScanningStation{-1};
std::atomic<int32_t> FilesRead{0};
bool Taken[MaxFolderStations] = {};

// The job's copy of a slot: what the scan reads, no list.
FolderStation IdentityOf(const FolderStation& slot) {
    FolderStation copy;
    copy.name = slot.name;
    copy.path = slot.path;
    copy.playlist = slot.playlist;
    copy.playlistUtf8 = slot.playlistUtf8;
    copy.playlistSize = slot.playlistSize;
    copy.playlistWriteTime = slot.playlistWriteTime;
    return copy;
}

// Whether the station's files or playlist differ from its last scan: its
// listing against the cache's entries, or its playlist's directory entry.
bool StationDiffers(int32_t index, const FolderStation& station) {
    if (station.path == nullptr) return false;
    if (station.playlist) return PlaylistChanged(station);
    NameList files = ListFilesWithExtension(station.path, ".mp3");
    const bool same = StationCacheMatches(index, files);
    FreeNameList(files);
    return !same;
}

void RunJob(void*) {
    const LibraryJob job = Running;
    if (job == LibraryJob::StartStations) LoadTrackCache();
    for (int32_t i = 0; i < JobCount; ++i) {
        if (LibraryStopAsked()) break;
        FolderStation& station = JobStations[i];
        if (job == LibraryJob::ChangedStations && !StationDiffers(i, station)) continue;
        FilesRead.store(0, std::memory_order_relaxed);
        ScanningStation.store(i, std::memory_order_relaxed);
        NoteStationScanInStartupLog(i, station.name);
        // A station the stop cut short is left out whole.
        const bool whole = ScanStationInto(i, station);
        ScanningStation.store(-1, std::memory_order_relaxed);
        if (!whole) break;
        Finished[i].store(true, std::memory_order_release);
    }
    if (job == LibraryJob::ChangedStations && !LibraryStopAsked())
        FoldersChanged = !StationFoldersAsFound();
    // What was scanned before a stop is kept too.
    SaveTrackCache();
}

bool StartJob(LibraryJob job) {
    JobCount = Player.folderCount < MaxFolderStations ? Player.folderCount : MaxFolderStations;
    // A start without stations still reads and writes the cache.
    if (JobCount <= 0 && job != LibraryJob::StartStations) return false;
    for (int32_t i = 0; i < JobCount; ++i) {
        JobStations[i] = IdentityOf(Player.stations[i]);
        Finished[i].store(false, std::memory_order_relaxed);
        Taken[i] = false;
    }
    FoldersChanged = false;
    StopAsked.store(false);
    Running = job;
    JobStartTick = PlatformTickCount();
    Thread = PlatformStartThread(RunJob, nullptr);
    // Without a thread the work is done now: still taken at a frame's start.
    if (Thread == nullptr) RunJob(nullptr);
    return true;
}

// Frees the lists no one took, and forgets the job's slots.
void DropJobStations() {
    for (int32_t i = 0; i < MaxFolderStations; ++i) {
        ReleaseTrackList(JobStations[i]);
        JobStations[i] = FolderStation{};
        Finished[i].store(false, std::memory_order_relaxed);
    }
    JobCount = 0;
}


}  // namespace

bool AskLibraryWork(LibraryJob job) {
    if (job == LibraryJob::None) return false;
    if (Player.folderCount <= 0 && job != LibraryJob::StartStations) return false;
    if (Running == LibraryJob::None) return StartJob(job);
    // A scan of every station finds every change too.
    if (Asked == LibraryJob::None || job != LibraryJob::ChangedStations) Asked = job;
    return true;
}

LibraryJobEnd TakeFinishedStations(FinishedStationTaker take) {
    LibraryJobEnd end;
    if (Running == LibraryJob::None || StopAsked.load()) return end;
    // Whether the job has ended is asked before the stations are looked at,
    // so that none it finished just before its end is left behind.
    const bool ended = Thread == nullptr || PlatformThreadEnded(Thread, 0);
    if (ended) Thread = nullptr;
    for (int32_t i = 0; i < JobCount; ++i) {
        if (!Finished[i].load(std::memory_order_acquire)) continue;
        Finished[i].store(false, std::memory_order_relaxed);
        Taken[i] = true;
        take(i, JobStations[i]);
    }
    if (!ended) return end;
    end.job = Running;
    end.stationFoldersChanged = FoldersChanged;
    if (Running == LibraryJob::StartStations) NoteStartScanTime(PlatformTickCount() - JobStartTick);
    DropJobStations();
    Running = LibraryJob::None;
    const LibraryJob next = Asked;
    Asked = LibraryJob::None;
    if (next != LibraryJob::None) StartJob(next);
    return end;
}

bool LibraryWorkPending() { return Running != LibraryJob::None; }

void WaitForLibraryJob() {
    if (Thread != nullptr && PlatformThreadEnded(Thread, PlatformWaitForever)) Thread = nullptr;
}

bool StopLibraryWorker(uint32_t waitMs) {
    Asked = LibraryJob::None;
    if (Running == LibraryJob::None) return true;
    StopAsked.store(true);
    if (Thread != nullptr && !PlatformThreadEnded(Thread, waitMs)) return false;
    Thread = nullptr;
    DropJobStations();
    Running = LibraryJob::None;
    StopAsked.store(false);
    return true;
}

bool LibraryStopAsked() { return StopAsked.load(std::memory_order_relaxed); }

void NoteLibraryFileRead() { FilesRead.fetch_add(1, std::memory_order_relaxed); }

bool LibraryScanProgress(int32_t index, int32_t* filesRead) {
    if (Running == LibraryJob::None || index < 0 || index >= JobCount || Taken[index]) return false;
    const bool reading = ScanningStation.load(std::memory_order_relaxed) == index;
    // A changed-stations job reads only the stations that changed: the
    // others keep their lists and are no news.
    if (Running == LibraryJob::ChangedStations && !reading) return false;
    *filesRead = reading ? FilesRead.load(std::memory_order_relaxed) : 0;
    return true;
}
