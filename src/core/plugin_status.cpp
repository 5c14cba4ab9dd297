/*
 * Keeps two process-wide records, one for why the plug-in is off and one for what its last stop
 * gave back, and turns the second into a single line of text. Other code sets the give-back flags
 * directly; places changed by others go through a bounded list that refuses repeats. The line is
 * built in two local buffers, given and not given, which are joined at the end.
 */
#include "core/plugin_status.h"

#include <cstdio>
#include <cstring>

constinit PluginStartStatus StartStatus = {};
constinit PluginGiveBack StopGiveBack = {};

namespace {

void CopyText(char* out, const char* text) {
    std::strncpy(out, text != nullptr ? text : "", PluginStatusTextSize - 1);
    // strncpy writes no terminator when the text fills the 319 bytes it may copy.
    out[PluginStatusTextSize - 1] = '\0';
}

}  // namespace

void MarkPluginActive() {
    StartStatus.active = true;
    StartStatus.reason[0] = '\0';
    StartStatus.detail[0] = '\0';
}

void MarkPluginOff(const char* reason, const char* detail) {
    // A reason counts as first when the plug-in was active or none is stored yet, so a stop after
    // a successful start replaces the empty text, while a second call in a row changes nothing.
    const bool firstReason = StartStatus.active || StartStatus.reason[0] == '\0';
    StartStatus.active = false;
    if (!firstReason) return;
    CopyText(StartStatus.reason, reason);
    CopyText(StartStatus.detail, detail);
}

// Names are compared by text but kept as pointers, so the string must outlive the record. A fifth
// different name is dropped.
void NoteChangedByOthers(const char* playerName) {
    for (unsigned i = 0; i < StopGiveBack.changedByOthersCount; ++i)
        if (std::strcmp(StopGiveBack.changedByOthers[i], playerName) == 0) return;
    if (StopGiveBack.changedByOthersCount == PluginGiveBackPlaces) return;
    StopGiveBack.changedByOthers[StopGiveBack.changedByOthersCount++] = playerName;
}

namespace {

// Appends `text` to the line, after `separator` unless it is the first part.
struct LinePart {
    char* out;
    unsigned size;
    unsigned used = 0;
    void Add(const char* separator, const char* text) {
        // snprintf returns the length it wanted, not what fitted, so used can pass size after a
        // cut. This test then drops later parts and keeps size - used from wrapping round.
        if (used >= size) return;
        const int n =
            std::snprintf(out + used, size - used, "%s%s", used == 0 ? "" : separator, text);
        if (n > 0) used += unsigned(n);
    }
};

}  // namespace

void DescribeGiveBack(char* out, unsigned size) {
    const PluginGiveBack& g = StopGiveBack;
    out[0] = '\0';
    char given[PluginStatusTextSize] = {};
    LinePart part{given, sizeof given};
    part.Add(", ", g.musicStopped ? "Jukelo's music is stopped" : "no music of Jukelo's plays");
    part.Add(", ", "its keys do nothing");
    if (g.hostControlsGivenBack) part.Add(", ", "the game's player controls work again");
    if (!g.hostMusicKeptSilent)
        part.Add(", ", g.hostMusicWasSilent ? "the game's radio plays again"
                                            : "the game's radio plays as before");
    if (!g.hostMusicKeptSilent && g.changedByOthersCount == 0)
        part.Add(", ", "the game's code is as Jukelo found it");

    char kept[2 * PluginStatusTextSize] = {};
    LinePart notGiven{kept, sizeof kept};
    if (g.hostMusicKeptSilent)
        notGiven.Add("; ",
                     "the game's music routine, which another program changed while Jukelo "
                     "held it silent: the game's radio may stay silent until the game is "
                     "restarted");
    for (unsigned i = 0; i < g.changedByOthersCount; ++i) {
        char place[PluginStatusTextSize];
        std::snprintf(place, sizeof place,
                      "%s, which another program changed after Jukelo: it stays as that "
                      "program left it",
                      g.changedByOthers[i]);
        notGiven.Add("; ", place);
    }
    // An empty second buffer means nothing was held back, and the line ends after the first list.
    if (kept[0] == '\0')
        std::snprintf(out, size, "given back: %s", given);
    else
        std::snprintf(out, size, "given back: %s. Not given back: %s", given, kept);
}
