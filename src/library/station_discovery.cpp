#include "library/station_discovery.h"

#include "config/ini_settings.h"
#include "core/player_state.h"

void DiscoverStations() {
    LoadSettings();
    Player.folderCount = 0;
}
