/*
 * Tears down the running state, sets the shared records to their initial values and starts the
 * plug-in again, in that order.
 */
#include "core/plugin_reset.h"

#include "config/settings.h"
#include "config/settings_reload.h"
#include "core/kit.h"
#include "core/lifecycle.h"
#include "core/player_state.h"
#include "core/plugin_status.h"
#include "core/startup_log.h"
#include "core/platform.h"
#include "library/library_worker.h"
#include "library/track_cache.h"
#include "library/track_scan.h"
#include "playback/station_watch.h"

void ResetPluginToLoaded() {
    StopLibraryWorker(PlatformWaitForever);
    StopStationWatch();
    // Must precede the assignment to Player below, which overwrites the only name and path
    // pointers the slots own.
    FreeFolderStationSlots();
    ResetTrackCache();
    ClearHandlers(GraphicsInitEvent);
    ClearHandlers(FrameProcessEvent);
    ClearHandlers(FrameDrawEvent);
    ClearHandlers(GraphicsShutdownEvent);
    ClearHandlers(PluginStopEvent);
    Player = PlayerState{};
    StopGiveBack = PluginGiveBack{};
    // Constructing it registers handlers, so it comes after the lists are cleared.
    Home home;
    ResetSettings();
    ResetSettingsWatch();
    ResetStartupLog();
    // The backend's part of a load: the plug-in runs until something stops it.
    KitStart();
}
