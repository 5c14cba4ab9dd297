#pragma once

// One ordered record of everything the host and its sound library were asked
// to do, so that checks can see who ran before whom.

#include <string>
#include <vector>

void Record(const std::string& entry);
std::vector<std::string>& HarnessLog();
void ClearHarnessLog();

// Index of the first entry at or after `from` that starts with `prefix`, or -1.
int FindEntry(const std::vector<std::string>& log, const std::string& prefix, size_t from = 0);
size_t CountEntries(const std::vector<std::string>& log, const std::string& prefix);

// The host's own callee of an event is logged as "host <event>". Every other
// entry comes from the plug-in. An "after" event needs its host entry first
// and at least one plug-in entry behind it; a "before" event the reverse.
enum class EventOrder { After, Before };
bool EventRanInOrder(const std::vector<std::string>& log, const std::string& hostEntry,
                     EventOrder order, std::string* why);
