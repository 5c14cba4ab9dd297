#pragma once

void LoadDeviceTexture();
void ReleaseDeviceTexture();
// The per-frame drawing handler.
void DrawDisplay();
void SetListMode(bool on);
