#include "core/plugin_status.h"

#include <cstring>

constinit PluginStartStatus StartStatus = {};

namespace {

void CopyText(char* out, const char* text) {
    std::strncpy(out, text != nullptr ? text : "", PluginStatusTextSize - 1);
    out[PluginStatusTextSize - 1] = '\0';
}

}  // namespace

void MarkPluginActive() {
    StartStatus.active = true;
    StartStatus.reason[0] = '\0';
    StartStatus.detail[0] = '\0';
}

void MarkPluginOff(const char* reason, const char* detail) {
    const bool firstReason = StartStatus.active || StartStatus.reason[0] == '\0';
    StartStatus.active = false;
    if (!firstReason) return;
    CopyText(StartStatus.reason, reason);
    CopyText(StartStatus.detail, detail);
}
