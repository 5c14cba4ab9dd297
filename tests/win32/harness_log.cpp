/*
 * Keeps one list of text entries for the whole process, in the order they were recorded, and
 * searches such lists by prefix. The searches take the list as an argument, so a saved copy can
 * still be checked after the shared list is cleared.
 */
#include "tests/win32/harness_log.h"

namespace {
std::vector<std::string> harnessLog;
}

void Record(const std::string& entry) {
    harnessLog.push_back(entry);
}

std::vector<std::string>& HarnessLog() {
    return harnessLog;
}

void ClearHarnessLog() {
    harnessLog.clear();
}

int FindEntry(const std::vector<std::string>& log, const std::string& prefix, size_t from) {
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].rfind(prefix, 0) == 0) return int(i);
    return -1;
}

size_t CountEntries(const std::vector<std::string>& log, const std::string& prefix) {
    size_t count = 0;
    for (const std::string& entry : log)
        if (entry.rfind(prefix, 0) == 0) ++count;
    return count;
}

bool EventRanInOrder(const std::vector<std::string>& log, const std::string& hostEntry,
                     EventOrder order, std::string* why) {
    const int host = FindEntry(log, hostEntry);
    // An absent entry has to end here, because -1 turned into size_t below would be a huge count.
    if (host < 0 || CountEntries(log, hostEntry) != 1) {
        *why = "the host's callee ran " + std::to_string(CountEntries(log, hostEntry)) + " times";
        return false;
    }
    const size_t pluginBefore = size_t(host);
    // For "host FrameDraw", "DrawSprite" the host is at index 0, so before is 0 and after is 2 - 0
    // - 1 = 1: After holds, Before does not.
    const size_t pluginAfter = log.size() - size_t(host) - 1;
    if (order == EventOrder::After && (pluginBefore != 0 || pluginAfter == 0)) {
        *why = "expected the host's callee first and the plug-in after it; plug-in entries before: " +
               std::to_string(pluginBefore) + ", after: " + std::to_string(pluginAfter);
        return false;
    }
    if (order == EventOrder::Before && (pluginAfter != 0 || pluginBefore == 0)) {
        *why = "expected the plug-in first and the host's callee last; plug-in entries before: " +
               std::to_string(pluginBefore) + ", after: " + std::to_string(pluginAfter);
        return false;
    }
    return true;
}
