#include "library/track_scan.h"

void ScanStation(int32_t) {}
void ReleaseFolderStations() {}
