#include "display/display_driver.h"

#include <cmath>
#include <string_view>

#include "config/settings.h"
#include "controls/host_controls.h"
#include "core/game_folder.h"
#include "core/host_game.h"
#include "core/player_state.h"
#include "display/device_panel.h"
#include "display/track_list.h"

namespace {

constexpr const char* DeviceTextureDictionary = "models\\jukelo_iii.txd";
constexpr const char* DeviceTextureName = "jk_2001";
static_assert(std::string_view(DeviceTextureDictionary).size() <= GameFolderRoom);

constexpr float SlideEase = 0.08f;
constexpr float SlideSnap = 0.5f;
// Slid out, the device stands this far left of its right edge; it counts as
// hidden a little before it gets there.
constexpr float SlideOutDistance = 50.0f;
constexpr float HiddenDistance = 40.0f;

constexpr float OpaqueFade = 255.0f;
constexpr float ListFadeEnd = 50.0f;
// While the list is open the panel stays opaque; closing it starts the fade.
constexpr int32_t PanelCountdownHeld = 51;
constexpr float FadePerCountdownFrame = 5.0f;

float SlideTarget(bool radioOff) {
    if (radioOff && !Player.listMode) return -(Settings.JUKELO_POS.right + SlideOutDistance);
    return 0.0f;
}

void AdvanceSlide(float target) {
    Player.slideOffset = Player.slideOffset + (target - Player.slideOffset) * SlideEase;
    if (std::fabs(target - Player.slideOffset) < SlideSnap) Player.slideOffset = target;
}

// Draws the list while it is opaque enough, and ends list mode once its fade
// has run out.
void ListPhase() {
    if (Player.listFade > ListFadeEnd) {
        HostSetTextFade(Player.listFade);
        DrawTrackList();
        Player.listFade = Player.listFade + Player.listFadeStep;
    } else {
        SetListMode(false);
    }
}

// The panel's text fade for this frame; false when the panel has faded out.
// A countdown below 0, which nothing sets, counts as run out.
bool PanelFade(bool radioOff, float* fade) {
    *fade = OpaqueFade;
    if (Settings.FADE_OUT_MP3_STATION == 0) return true;
    if (Player.listMode) {
        Player.panelCountdown = PanelCountdownHeld;
        return true;
    }
    if (radioOff) return true;
    if (Player.panelCountdown <= 0) return false;
    Player.panelCountdown = Player.panelCountdown - 1;
    // A station change holds the panel for more frames than the fade takes;
    // the host's fade ends at 255 (opaque), so the panel stays opaque until
    // the countdown comes down into the fade.
    *fade = std::fmin(float(Player.panelCountdown) * FadePerCountdownFrame, OpaqueFade);
    return true;
}

}  // namespace

void LoadDeviceTexture() {
    Player.textureDictionary = HostLoadTextureDictionary(GamePath(DeviceTextureDictionary));
    if (Player.textureDictionary != nullptr)
        Player.deviceSprite.texture = HostFindTexture(Player.textureDictionary, DeviceTextureName);
}

void ReleaseDeviceTexture() {
    if (Player.textureDictionary == nullptr) return;
    HostDestroyTextureDictionary(Player.textureDictionary);
    Player.textureDictionary = nullptr;
    Player.deviceSprite.texture = nullptr;
}

void DrawDisplay() {
    ++Player.drawFrameCount;
    const bool radioOff = IsRadioOff();
    AdvanceSlide(SlideTarget(radioOff));
    if (Player.slideOffset <= -(Settings.JUKELO_POS.right + HiddenDistance)) return;

    if (Player.listMode) ListPhase();
    HostSetTextFade(OpaqueFade);

    float fade = OpaqueFade;
    if (!PanelFade(radioOff, &fade)) return;
    HostSetTextFade(fade);
    DrawDevicePanel();
    HostSetTextFade(OpaqueFade);
}

void SetListMode(bool on) {
    Player.listMode = on;
    FollowListWithHostControls(on);
}
