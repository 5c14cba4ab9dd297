// Everything the plug-in constructs when the library is loaded, in one
// translation unit so that the order below is the order of construction:
// the kit's own objects, then Home (which registers the handlers), then the
// settings record with every default, and last the hooks, which from then on
// may run every handler.

#include "config/settings.h"
#include "core/kit.h"
#include "core/lifecycle.h"
#include "core/player_state.h"

constinit KitEvent GraphicsInitEvent = {};
constinit KitEvent FrameProcessEvent = {};
constinit KitEvent FrameDrawEvent = {};
constinit KitEvent GraphicsShutdownEvent = {};
constinit KitEvent PluginStopEvent = {};
constinit PlayerState Player = {};

namespace {

struct KitLoader {
    KitLoader() { KitLoad(); }
};

struct SettingsLoader {
    SettingsLoader() { ResetSettings(); }
};

KitLoader kitLoader;
Home home;

}  // namespace

SettingsRecord Settings = {};

namespace {

SettingsLoader settingsLoader;

struct KitStarter {
    KitStarter() { KitStart(); }
};

KitStarter kitStarter;

}  // namespace
