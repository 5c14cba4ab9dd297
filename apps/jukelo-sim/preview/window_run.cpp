/*
 * Runs the simulated host in an SDL window at real-time speed. RunWindow opens the window, starts
 * the session and the sound, then loops: handle events, run the host for the time that has passed,
 * show its framebuffer, refresh the title and wait out the rest of the frame. Key events reach the
 * host through ApplySdlKey, while Esc switches the host's pause directly. Shutdown goes in the
 * reverse order of start-up.
 */
#include "apps/jukelo-sim/preview/window_run.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "apps/jukelo-sim/preview/sdl_audio_sink.h"
#include "apps/jukelo-sim/preview/sdl_keys.h"
#include "apps/jukelo-sim/preview/sim_session.h"
#include "backends/sim/media/sim_framebuffer.h"
#include "backends/sim/sim_host.h"
#include "core/host_game.h"
#include "display/device_panel.h"

namespace {

// A long stall (window dragged, debugger) counts as one ordinary frame, so
// live radio and tracks do not jump ahead.
constexpr Uint32 MaxFrameMs = 100;
// About 60 frames a second (1000 / 16 = 62.5).
constexpr Uint32 TargetFrameMs = 16;

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The title last set, compared by UpdateTitle.
    std::string title;
};

// On failure, whatever was already made stays in `w` for the caller to release with CloseWindow.
bool OpenWindow(Window& w, const SimOptions& options) {
    w.window = SDL_CreateWindow("jukelo-sim", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                options.screenWidth, options.screenHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window == nullptr) return false;
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Falls back to whatever renderer SDL can offer when none with vsync is available.
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (w.renderer == nullptr) return false;
    // Scaled to the window with the host's aspect kept (bars where it differs).
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(w.renderer, options.screenWidth, options.screenHeight);
    // Must come after the scale-quality hint, which SDL reads when a texture is created.
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                  options.screenWidth, options.screenHeight);
    return w.texture != nullptr;
}

// Copes with a half-opened window, as the null checks skip what was not made. The texture goes
// before the renderer that owns it, and the renderer before its window.
void CloseWindow(Window& w) {
    if (w.texture) SDL_DestroyTexture(w.texture);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w = Window{};
}

void Present(Window& w) {
    const SimFramebuffer& frame = Framebuffer();
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(w.texture, nullptr, nullptr, &textureWidth, &textureHeight);
    // A frame of another size would not fit the texture, so the previous picture stays. The last
    // argument is the bytes per row, four for a pixel: 640 pixels make 2560.
    if (frame.width == textureWidth && frame.height == textureHeight && !frame.rgba.empty())
        SDL_UpdateTexture(w.texture, nullptr, frame.rgba.data(), frame.width * 4);
    // Black for the clear, which also colours the bars beside the picture.
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
    SDL_RenderPresent(w.renderer);
}

void UpdateTitle(Window& w) {
    std::string title = std::string("jukelo-sim - ") + StationDisplayName();
    if (HostPaused()) title += " - host paused (Esc resumes)";
    // The window system is called only when the text changes, not on every frame.
    if (title != w.title) {
        w.title = title;
        SDL_SetWindowTitle(w.window, title.c_str());
    }
}

// False when the window was closed.
bool HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            return false;
        if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) continue;
        const bool down = event.type == SDL_KEYDOWN;
        // Only the first press toggles the pause; repeats from holding the key would flip it back
        // and forth. Neither press nor release is passed on to the host's keyboard.
        if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
            // The host's menu: Esc pauses and resumes the host.
            if (down && event.key.repeat == 0) HostPaused() = HostPaused() ? 0 : 1;
            continue;
        }
        ApplySdlKey(event.key.keysym, down);
    }
    return true;
}

}  // namespace

int RunWindow(const SimOptions& options, const std::string& gameDir) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "jukelo-sim: no display (%s)\n", SDL_GetError());
        return NoDisplayStatus;
    }
    Window w;
    if (!OpenWindow(w, options)) {
        std::fprintf(stderr, "jukelo-sim: cannot open a window (%s)\n", SDL_GetError());
        CloseWindow(w);
        SDL_Quit();
        return NoDisplayStatus;
    }
    StartSimSession(options, gameDir);
    // Lack of a sound device is not fatal; the run goes on without it.
    if (!OpenSdlAudioSink())
        std::fprintf(stderr, "jukelo-sim: no sound device (%s); playing silently\n",
                     SDL_GetError());
    std::printf("jukelo-sim: %s; Esc pauses the host, closing the window quits\n", gameDir.c_str());
    Uint32 last = SDL_GetTicks();
    // A `maxFrames` of 0 means no limit.
    for (int frame = 0; options.maxFrames == 0 || frame < options.maxFrames; ++frame) {
        if (!HandleEvents()) break;
        const Uint32 now = SDL_GetTicks();
        // The unsigned difference stays right even when SDL's millisecond counter wraps around to
        // 0.
        SimRunFrame(std::min(now - last, MaxFrameMs));
        // Set to the real time, not the capped one, so the part of a stall beyond the cap is
        // dropped and not caught up later.
        last = now;
        Present(w);
        UpdateTitle(w);
        // Without vsync (or with a hidden window) the loop would spin.
        const Uint32 spent = SDL_GetTicks() - now;
        // A frame that took 5 ms waits another 11. Time spent waiting for vsync in Present is
        // already counted, so it is not added twice.
        if (spent < TargetFrameMs) SDL_Delay(TargetFrameMs - spent);
    }
    CloseSdlAudioSink();
    EndSimSession();
    CloseWindow(w);
    SDL_Quit();
    return 0;
}
