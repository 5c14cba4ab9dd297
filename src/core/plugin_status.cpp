#include "core/plugin_status.h"

#include <cstring>

constinit PluginStartStatus StartStatus = {};

void MarkPluginActive() {
    StartStatus.active = true;
    StartStatus.reason[0] = '\0';
}

void MarkPluginOff(const char* reason) {
    const bool firstReason = StartStatus.active || StartStatus.reason[0] == '\0';
    StartStatus.active = false;
    if (!firstReason) return;
    std::strncpy(StartStatus.reason, reason != nullptr ? reason : "", sizeof StartStatus.reason - 1);
    StartStatus.reason[sizeof StartStatus.reason - 1] = '\0';
}
