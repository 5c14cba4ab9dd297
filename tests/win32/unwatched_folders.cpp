// The portable tests' folder watch: no folder can be watched, an answer the
// plug-in takes as it is (it then rescans only on the player's key).
//
// Wine run through qemu-i386 breaks a process that has held a directory change
// notification (its connection to the Wine server fails later in the run),
// and the portable tests run hundreds of start-ups in one process. The real
// watch is tested in the host harness under Wine, one process per case, and
// the watching itself in the Linux tests.

#include "core/platform.h"

WatchHandle PlatformWatchFolder(const char*) { return nullptr; }
bool PlatformWatchChanged(WatchHandle) { return false; }
void PlatformWatchClose(WatchHandle) {}
