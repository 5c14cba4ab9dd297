/*
 * Fills the stream function table in the shared player state, pairing each slot with an export
 * name by its index in the header's list.
 */
#include "core/stream_api.h"

#include "core/platform.h"
#include "core/player_state.h"

namespace {

template <typename Function>
void Bind(ModuleHandle module, const char* name, Function& slot) {
    // The cast hides any mismatch from the compiler, so the slot's declared signature must fit the
    // export: "@12" means 12 bytes of stdcall arguments, as in AIL_open_stream's three.
    slot = reinterpret_cast<Function>(PlatformGetProcAddress(module, name));
}

}  // namespace

void BindStreamApi() {
    ModuleHandle module = PlatformGetModuleHandle(SoundLibraryModuleName);
    if (module == nullptr) module = PlatformLoadLibrary(SoundLibraryModuleName);
    // Here the slots keep their earlier values; with a module, each slot is overwritten, even by a
    // failed lookup.
    if (module == nullptr) return;

    StreamApi& api = Player.streamApi;
    // Index and slot must change together, since a swapped pair still compiles.
    Bind(module, StreamApiExportNames[0], api.AIL_close_stream);
    Bind(module, StreamApiExportNames[1], api.AIL_stream_ms_position);
    Bind(module, StreamApiExportNames[2], api.AIL_set_stream_ms_position);
    Bind(module, StreamApiExportNames[3], api.AIL_open_stream);
    Bind(module, StreamApiExportNames[4], api.AIL_pause_stream);
    Bind(module, StreamApiExportNames[5], api.AIL_start_stream);
    Bind(module, StreamApiExportNames[6], api.AIL_set_stream_volume);
    Bind(module, StreamApiExportNames[7], api.AIL_stream_status);
    Bind(module, StreamApiExportNames[8], api.AIL_service_stream);
}
