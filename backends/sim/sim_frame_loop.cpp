#include "backends/sim/sim_display.h"
#include "backends/sim/sim_host.h"
#include "backends/sim/sim_keyboard.h"
#include "backends/sim/sim_sound.h"
#include "core/kit.h"
#include "core/plugin_status.h"

void SimStartGraphics() { RaiseEvent(GraphicsInitEvent); }

void SimRunFrame(uint32_t elapsedMs) {
    Sim().tickCount += elapsedMs;
    RaiseEvent(FrameProcessEvent);
    SimKeyboardEndProcessedFrame();
    SimRunMusicService();
    SimDrawFrame();
    SimSoundEndFrame();
}

void SimRunFrames(int count, uint32_t elapsedMs) {
    for (int i = 0; i < count; ++i) SimRunFrame(elapsedMs);
}

void SimShutdownGraphics() { RaiseEvent(GraphicsShutdownEvent); }

// The simulated host raises the events itself; there is nothing to hook.
void KitLoad() {}
void KitStart() { MarkPluginActive(); }
