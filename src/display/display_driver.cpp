#include "display/display_driver.h"

// The display arrives with its own subsystem; until then nothing is drawn.
void LoadDeviceTexture() {}
void ReleaseDeviceTexture() {}
void DrawDisplay() {}
void SetListMode(bool) {}
