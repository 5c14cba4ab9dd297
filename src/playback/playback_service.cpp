#include "playback/playback_service.h"

void ServicePlayback() {}
void OpenStationStream() {}
